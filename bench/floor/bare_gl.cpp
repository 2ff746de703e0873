// The floors of the rendering and start-up figures: what the same work costs done plainly, with
// SDL2 and OpenGL 3.3 and nothing of the game.
//   gyro_bare_gl start                     window, GL context, one clear and swap, exit
//   gyro_bare_gl frames N triangles T      N frames of T lit, textured triangles drawn into a
//                                          540 x 960 target with depth, blitted to the window;
//                                          prints {"median_ms":..,"p99_ms":..,"frames":N} as JSON
//   [--width W --height H] sets the window and target size.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Measures a plain SDL and OpenGL program in one of two modes: a single cleared and swapped frame,
// or a run of frames that draw one indexed mesh into an offscreen target and copy it to the
// window. Control runs straight through main, from window and context to shaders, textures, target
// and mesh, then the timed loop and one line of JSON. The loop sets up little itself: it relies on
// the program, the texture and the mesh's vertex array staying bound from the setup. A failed
// window, context, shader compile or target prints to stderr and ends the process with code 1.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = aNormal;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// One directional light, ambient and a texture: the shading every opaque surface of a scene needs.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, -uLightDir), 0.0);
    vec4 albedo = texture(uTexture, vUv);
    fragColor = vec4(albedo.rgb * (0.35 + 0.65 * ndl), 1.0);
}
)";

GLuint Compile(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    // A compile error ends the process here, so callers get a compiled shader and need no check.
    // The log is cut to the buffer's size.
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
        std::exit(1);
    }
    return s;
}

// A grid of about `triangles` triangles over the whole target, gently waved so that the normals
// vary: every pixel is covered once, as an opaque scene's visible surfaces are.
struct Grid {
    // Creating these needs a current GL context. The struct has no destructor; the objects go when
    // main deletes the context.
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    explicit Grid(int triangles) {
        const int quads = std::max(1, triangles / 2);
        // Splits the quads in the ratio 540 to 960 so that they come out about square on a target
        // of that shape. For 31100 triangles: 15550 quads, 93 columns and 167 rows, so 15531 quads
        // or 31062 triangles are really drawn.
        const int cols = std::max(1, static_cast<int>(std::sqrt(quads * 540.0 / 960.0)));
        const int rows = std::max(1, quads / cols);
        std::vector<float> v;
        // Both loops run to and including the end, since a row of n quads needs n + 1 vertices.
        for (int y = 0; y <= rows; ++y)
            for (int x = 0; x <= cols; ++x) {
                const float u = static_cast<float>(x) / cols, t = static_cast<float>(y) / rows;
                const float wave = 0.3f * std::sin(u * 25.0f) * std::cos(t * 17.0f);
                // A varied direction rather than the exact normal of the waved surface. The z of 1
                // keeps its length above zero for the division below.
                const float n[3] = {wave, 0.2f, 1.0f};
                const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                // Eight floats per vertex: position, normal, texture coordinates. Positions are
                // already in clip space, -1 to 1 across, with z within 0.15 of 0 and so never
                // clipped. The coordinates run to 8, so the texture repeats eight times each way.
                v.insert(v.end(), {u * 2 - 1, t * 2 - 1, 0.5f * wave, n[0] / len, n[1] / len, n[2] / len, u * 8, t * 8});
            }
        std::vector<GLuint> idx;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x) {
                // The quad's corners: a and b on the lower row, c and d above them; a row of
                // vertices is cols + 1 long.
                GLuint a = static_cast<GLuint>(y * (cols + 1) + x), b = a + 1, c = a + static_cast<GLuint>(cols + 1),
                       d = c + 1;
                // Both triangles wind counter-clockwise, which is GL's default front face; the
                // other order would be removed by the face culling in the draw loop.
                idx.insert(idx.end(), {a, b, c, b, d, c});
            }
        indexCount = static_cast<GLsizei>(idx.size());
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &ibo);
        // The vertex array records this binding, so it must be bound first, and the draw call
        // later needs no index buffer of its own.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(),
                     GL_STATIC_DRAW);
        // Must match the eight floats pushed per vertex; the normal starts at float 3 and the
        // texture coordinates at float 6.
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    }
};

int Arg(int argc, char** argv, const char* name, int fallback) {
    // Stops one short of the end so that a name always has a value after it. The first match wins,
    // and text that is not a number reads as 0.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const bool start = argc > 1 && std::strcmp(argv[1], "start") == 0;
    const int width = Arg(argc, argv, "--width", 540), height = Arg(argc, argv, "--height", 960);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 1;
    }
    // SDL applies these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window needs no depth buffer of its own, as depth testing happens in the offscreen
    // target.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no GL 3.3 context: %s\n", SDL_GetError());
        return 1;
    }
    // Without this a swap could wait for the display, and the figures would show its refresh rate
    // instead of the drawing cost.
    SDL_GL_SetSwapInterval(0);
    // Leaves before any shader, texture or mesh is made, so a start run pays only for the window,
    // the context and one frame.
    if (start) {
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 0;
    }
    // At least one frame, so that the percentiles below have a sample to index; at least two
    // triangles, which is one quad.
    const int frames = std::max(1, Arg(argc, argv, "frames", 300));
    const int triangles = std::max(2, Arg(argc, argv, "triangles", 31100));

    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    // The glUniform calls below write to the program in use, so this comes first.
    glUseProgram(program);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, identity);
    // The direction the light travels, about unit length; the shader negates it and does not
    // normalise it.
    glUniform3f(glGetUniformLocation(program, "uLightDir"), -0.35f, -0.8f, -0.5f);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);

    std::vector<unsigned char> texels(64 * 64 * 4);
    for (int i = 0; i < 64 * 64; ++i)
        for (int c = 0; c < 4; ++c) texels[static_cast<size_t>(i * 4 + c)] = static_cast<unsigned char>((i * 37 + c * 91) & 255);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The minifying filter below reads mipmaps; without them the texture would be incomplete and
    // could not be sampled properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // The render target: colour texture and depth, as a 3D scene is drawn into before it is shown.
    GLuint fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // This texture has a single level, while GL's default minifying filter expects mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "render target incomplete\n");
        return 1;
    }
    Grid grid(triangles);
    // Making the target left its colour texture bound. Without this the shader would sample the
    // very texture it is drawing into.
    glBindTexture(GL_TEXTURE_2D, tex);

    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    // Each sample runs from one swap's return to the next, so it covers events, drawing, copy and
    // swap; the first is counted from here.
    auto last = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        // The previous pass ended with the window as the draw framebuffer, so the target has to be
        // bound again.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, width, height);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, grid.indexCount, GL_UNSIGNED_INT, nullptr);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and destination have the same size, so nearest filtering copies pixel for pixel.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(window);
        const auto now = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    std::sort(ms.begin(), ms.end());
    // Percentiles are read by index from the sorted times: with 300 frames the median is entry 150
    // and the 99th percentile entry 297. The triangle count is the number drawn, not the number
    // asked for.
    std::printf("{\"median_ms\": %.3f, \"p99_ms\": %.3f, \"frames\": %d, \"triangles\": %d}\n", ms[ms.size() / 2],
                ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], frames, grid.indexCount / 3);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
