/*
 * Turns shader sources, images and meshes into OpenGL objects and keeps them while they are in
 * use. The texture and mesh caches find entries by id, upload again when the version differs, note
 * the frame of last use, and in Collect delete what has expired or gone unused. A program can put
 * off compiling until it is first needed, and a render target is rebuilt when its size or its need
 * for depth changes. All of this, deletion included, needs the GL context to be current.
 */
#include "engine/render/gl/GlResources.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace eng::gl {

#ifdef __EMSCRIPTEN__
// WebGL 2 runs OpenGL ES 3.0 shaders; the sources keep to what both languages share.
const char* ShaderHeader() { return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"; }
#else
// GLSL wants the version line first, so Build puts this text in front of each source; the sources
// themselves must not carry a version line.
const char* ShaderHeader() { return "#version 330 core\n"; }
#endif

// ---- Program

void Program::Release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    // Locations belong to one linked program; kept past it, they could address the wrong uniforms
    // of the next.
    locs_.clear();
    pending_ = false;
}

// Records the sources and compiles nothing, so a faulty shader is reported at its first use, not
// here.
void Program::BuildWhenUsed(const std::string& name, const char* vs, const char* fs) {
    Release();
    name_ = name;
    vertex_ = vs;
    fragment_ = fs;
    pending_ = true;
}

void Program::BuildPending() {
    pending_ = false;  // a program that fails is not tried again every draw
    // The result can be dropped: Build logs its errors, and on failure id_ stays 0, as Release
    // left it in BuildWhenUsed.
    Build(name_, vertex_, fragment_);
}

namespace {
// The log of a shader or program whose `status` (GL_COMPILE_STATUS, GL_LINK_STATUS) is false;
// none when it is true. getIv and getLog are the shader's or the program's two queries.
template <class GetIv, class GetLog>
std::optional<std::string> FailureLog(GLuint id, GLenum status, GetIv getIv, GetLog getLog) {
    GLint ok = 0;
    getIv(id, status, &ok);
    if (ok) return std::nullopt;
    // Zero-filled, so the string below is empty if the driver writes nothing; a log longer than
    // 2047 characters is cut off.
    char log[2048] = {};
    getLog(id, sizeof log, nullptr, log);
    return std::string(log);
}

// Returns 0 on failure, with the log written and the shader object already deleted; otherwise the
// caller owns the shader.
GLuint Compile(GLenum type, const std::string& src, const std::string& name) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    if (auto log = FailureLog(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog)) {
        Log::ErrorF("render: shader {} ({}) does not compile: {}", name, type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                    *log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

bool Program::Build(const std::string& name, const char* vs, const char* fs) {
    GLuint v = Compile(GL_VERTEX_SHADER, std::string(ShaderHeader()) + vs, name);
    // Compiled even if the vertex shader failed, so one run logs the errors of both stages.
    GLuint f = Compile(GL_FRAGMENT_SHADER, std::string(ShaderHeader()) + fs, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    // The linked program no longer needs the shader objects. While attached they are only marked
    // for deletion, and they go when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    if (auto log = FailureLog(id_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog)) {
        Log::ErrorF("render: shader {} does not link: {}", name, *log);
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

// Looks a uniform up once and remembers it. A name the program lacks is remembered as -1, which
// the glUniform calls silently ignore.
GLint Program::Loc(const char* u) {
    // Must come before the lookup: a program set up by BuildWhenUsed has no linked id_ to ask
    // until it is built.
    Ensure();
    auto it = locs_.find(u);
    if (it != locs_.end()) return it->second;
    GLint l = glGetUniformLocation(id_, u);
    locs_.emplace(u, l);
    return l;
}

// glUniform writes to the program in use, so call Use() before Set(); the matrices go up in glm's
// column order, hence GL_FALSE for transpose.
void Program::Set(const char* u, const glm::mat3& m) { glUniformMatrix3fv(Loc(u), 1, GL_FALSE, glm::value_ptr(m)); }
void Program::Set(const char* u, const glm::mat4& m) { glUniformMatrix4fv(Loc(u), 1, GL_FALSE, glm::value_ptr(m)); }

// ---- TextureCache

namespace {

// Multiplies colour by alpha, as the overlay's blending (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) expects.
// It also keeps the hidden colour of clear texels from bleeding into edges when texels are
// filtered.
std::vector<uint8_t> Premultiplied(const Image& img) {
    std::vector<uint8_t> pm(img.pixels.size());  // zeros: what a clear texel becomes
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
        const unsigned a = img.pixels[i + 3];
        if (a == 0) continue;
        if (a == 255) {  // (v * 255 + 127) / 255 is v
            std::copy_n(&img.pixels[i], 4, &pm[i]);
            continue;
        }
        // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
        for (int c = 0; c < 3; ++c) pm[i + c] = static_cast<uint8_t>((img.pixels[i + c] * a + 127) / 255);
        pm[i + 3] = static_cast<uint8_t>(a);
    }
    return pm;
}

// One mip level from the one above (RGBA8), filtered as a linear blit between the two sizes does.
std::vector<uint8_t> HalfLevel(const std::vector<uint8_t>& src, int sw, int sh, int dw, int dh) {
    std::vector<uint8_t> dst(static_cast<size_t>(dw) * dh * 4);
    const float sx = static_cast<float>(sw) / static_cast<float>(dw);
    const float sy = static_cast<float>(sh) / static_cast<float>(dh);
    // Each column's two source columns and weight, the same on every row: worked out once.
    struct Column {
        int x0, x1, wx;
    };
    std::vector<Column> columns(static_cast<size_t>(dw));
    for (int x = 0; x < dw; ++x) {
        // Matches texel centres. From 8 columns to 4, sx is 2 and column 1 reads at 2.5, an even
        // mix of columns 2 and 3. From 5 to 2, sx is 2.5 and the two columns read at 0.75 and
        // 3.25, so column 2 adds nothing to either.
        const float fx = std::clamp((static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(sw - 1));
        const int x0 = static_cast<int>(fx);
        const float tx = fx - static_cast<float>(x0);
        // Weights in 1/256ths and a rounded lerp, as a software rasterizer filters 8-bit texels.
        columns[static_cast<size_t>(x)] = {x0, std::min(x0 + 1, sw - 1), static_cast<int>(std::lround(tx * 256.0f))};
    }
    for (int y = 0; y < dh; ++y) {
        const float fy = std::clamp((static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(sh - 1));
        // On the last row y1 stays at y0, so a source one row high blends with itself instead of
        // reading past the end.
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, sh - 1);
        const float ty = fy - static_cast<float>(y0);
        const int wy = static_cast<int>(std::lround(ty * 256.0f));
        for (int x = 0; x < dw; ++x) {
            const auto [x0, x1, wx] = columns[static_cast<size_t>(x)];
            const uint8_t* a = &src[(static_cast<size_t>(y0) * sw + x0) * 4];
            const uint8_t* b = &src[(static_cast<size_t>(y0) * sw + x1) * 4];
            const uint8_t* c = &src[(static_cast<size_t>(y1) * sw + x0) * 4];
            const uint8_t* d = &src[(static_cast<size_t>(y1) * sw + x1) * 4];
            uint8_t* o = &dst[(static_cast<size_t>(y) * dw + x) * 4];
            if (std::equal(a, a + 4, b) && std::equal(a, a + 4, c) && std::equal(a, a + 4, d)) {
                std::copy_n(a, 4, o);  // four equal texels filter to themselves
                continue;
            }
            // Adding 128 before the shift rounds: from 10 to 20 at weight 128 gives 10 + (1408 >>
            // 8) = 15. Weights run from 0 to 256, so the result stays between p and q and fits a
            // byte.
            auto lerp = [](int p, int q, int w) { return p + (((q - p) * w + 128) >> 8); };
            for (int k = 0; k < 4; ++k)
                o[k] = static_cast<uint8_t>(lerp(lerp(a[k], b[k], wx), lerp(c[k], d[k], wx), wy));
        }
    }
    return dst;
}

// Levels 1 and down of the bound texture. Built here, not by glGenerateMipmap: a software
// renderer runs that as a blit whose shader it must compile first, a large part of start-up.
void UploadMipLevels(std::vector<uint8_t> level, int w, int h) {
    // Runs until both sides are 1, since a mipmapping filter needs the whole chain. A side that
    // reaches 1 stays there: 5x3 goes to 2x1, then 1x1.
    for (int i = 1; w > 1 || h > 1; ++i) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        // Each level is made from the one just above, not from level 0, so the work shrinks with
        // every step.
        level = HalfLevel(level, w, h, nw, nh);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        w = nw;
        h = nh;
    }
}

// Level 0, and the levels below it when the texture has a mip chain.
void UploadPixels(const Image& img, bool resize, bool mipmapped) {
    std::vector<uint8_t> pm = Premultiplied(img);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new size needs new storage; at an unchanged size the existing storage is overwritten in
    // place.
    if (resize)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pm.data());
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, pm.data());
    if (mipmapped) UploadMipLevels(std::move(pm), img.width, img.height);
}

}  // namespace

// Deletes nothing after an explicit Release. Call that while the context still exists if the cache
// will outlive it.
TextureCache::~TextureCache() { Release(); }

void TextureCache::Release() {
    for (auto& [_, e] : entries_) glDeleteTextures(1, &e.tex);
    entries_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

// Stands in where there is no usable image, so an untextured quad shows its plain colour through
// the same shader. Made on first request.
GLuint TextureCache::White() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

// Returns the texture name without promising that it is bound: the cached path makes no GL call,
// while an upload changes the binding of the active unit. Callers bind the result themselves.
GLuint TextureCache::Get(const ImagePtr& img, uint64_t frame, bool minified) {
    if (!img || img->width <= 0 || img->height <= 0) return White();
    auto found = entries_.find(img->id);
    const bool current = found != entries_.end() && found->second.tex && found->second.version == img->version &&
                         found->second.w == img->width && found->second.h == img->height;
    // A texture that already has mipmaps serves both uses; one without them will do only if it is
    // not drawn smaller.
    if (current && (found->second.mipmapped || !minified)) {  // no pixels needed
        found->second.lastUsed = frame;
        return found->second.tex;
    }
    img->Realize();
    // Too few pixels even after Realize would make the upload read past the buffer. Returning
    // before an entry is made or stamped means the next draw tries again.
    if (img->pixels.size() < static_cast<size_t>(img->width) * img->height * 4) return White();
    Entry& e = entries_[img->id];
    e.lastUsed = frame;
    if (current) {  // first drawn smaller than its size: build the mip chain now
        glBindTexture(GL_TEXTURE_2D, e.tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Level 0 is already right, so only the levels below it are added.
        UploadMipLevels(Premultiplied(*img), img->width, img->height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        e.mipmapped = true;
        img->ReleasePixels();
        return e.tex;
    }
    bool resize = !e.tex || e.w != img->width || e.h != img->height;
    if (!e.tex) {
        glGenTextures(1, &e.tex);
        glBindTexture(GL_TEXTURE_2D, e.tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glBindTexture(GL_TEXTURE_2D, e.tex);
    }
    e.mipmapped = minified || e.mipmapped;  // once needed, kept through later uploads
    // A new version rebuilds the lower levels as well; otherwise they would still show the old
    // picture when drawn small.
    UploadPixels(*img, resize, e.mipmapped);
    // The filter must match the levels present: asking for mipmaps on a larger texture that has
    // only level 0 makes it incomplete, and it samples as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, e.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    // Held weakly, so the cache does not keep the image alive; Collect sees when the last owner
    // lets go.
    e.image = img;
    e.version = img->version;
    e.w = img->width;
    e.h = img->height;
    img->ReleasePixels();  // a deferred image paints them again should the texture go
    return e.tex;
}

void TextureCache::Collect(uint64_t frame) {
    constexpr uint64_t kUnusedFrames = 120;  // four seconds at 30 fps
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used in frame 100 survives Collect(220) and goes in Collect(221). Adding
        // on the right avoids an unsigned subtraction that could wrap.
        if (it->second.image.expired() || frame > it->second.lastUsed + kUnusedFrames) {
            glDeleteTextures(1, &it->second.tex);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- MeshCache

MeshCache::~MeshCache() { Release(); }

void MeshCache::Release() {
    for (auto& [_, g] : entries_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }
    entries_.clear();
}

// Adds to the plain lookup a weak link to the mesh's owner, which lets Collect free the buffers as
// soon as the mesh is gone rather than after the idle time.
const GpuMesh& MeshCache::Get(const MeshPtr& mesh, uint64_t frame) {
    const GpuMesh& g = Get(*mesh, frame);
    GpuMesh& e = entries_[mesh->id];
    // The flag tells a mesh that never had an owner here from one whose owner has gone: an unset
    // weak pointer reads as expired too.
    if (!e.owned) {
        e.owner = mesh;
        e.owned = true;
    }
    return g;
}

const GpuMesh& MeshCache::Get(const Mesh& mesh, uint64_t frame) {
    GpuMesh& g = entries_[mesh.id];
    g.lastUsed = frame;
    if (!g.vao || g.version != mesh.version) Upload(mesh, g);
    return g;
}

// Packs the mesh into one interleaved vertex buffer, and works out the bounds on the way. An entry
// uploaded before keeps its GL names and gets new contents.
void MeshCache::Upload(const Mesh& m, GpuMesh& g) {
    const size_t n = m.positions.size();
    std::vector<glm::vec3> normals = m.normals;
    // Normals that do not match the positions in number are worked out on a scratch copy, as the
    // caller's mesh is const.
    if (normals.size() != n) {
        Mesh copy;
        copy.positions = m.positions;
        copy.indices = m.indices;
        copy.RecalculateNormals();
        normals = std::move(copy.normals);
    }
    std::vector<float> v;
    v.reserve(n * 12);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& p = m.positions[i];
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        // Missing uvs become zero and missing colours white, so short arrays are never read past
        // their end.
        glm::vec2 uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f);
        glm::vec4 c = i < m.colors.size() ? m.colors[i] : glm::vec4(1.0f);
        v.insert(v.end(), {p.x, p.y, p.z, normals[i].x, normals[i].y, normals[i].z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    // Without vertices lo and hi still hold their huge starting values, so an empty mesh is
    // centred on the origin.
    g.center = n ? (lo + hi) * 0.5f : glm::vec3(0.0f);
    g.radius = 0.0f;
    // Measured to the farthest vertex, which can be tighter than the box's corner: points at ±1 on
    // each axis give 1, not 1.73.
    for (const auto& p : m.positions) g.radius = std::max(g.radius, glm::length(p - g.center));
    // Indices that point past the vertices would read outside the buffer: drop those triangles.
    std::vector<uint32_t> idx;
    idx.reserve(m.indices.size());
    // Leftover indices that do not fill a triangle are dropped as well: 7 indices give 2
    // triangles.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        if (m.indices[i] < n && m.indices[i + 1] < n && m.indices[i + 2] < n)
            idx.insert(idx.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});

    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    // Twelve floats make 48 bytes: position at 0, normal at 12, uv at 24, colour at 32. The order
    // must match the insert above and the shaders' attribute locations 0 to 3.
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
    // Unbound so that a later element buffer binding does not land in this mesh's vertex array.
    glBindVertexArray(0);
    // Counts the indices kept, which may be fewer than the mesh holds.
    g.indexCount = static_cast<GLsizei>(idx.size());
    g.version = m.version;
}

// Frees one mesh at once, as RenderToImage does for a model drawn only for its picture. References
// that Get returned for it are invalid afterwards.
void MeshCache::Drop(const Mesh& mesh) {
    auto it = entries_.find(mesh.id);
    if (it == entries_.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ebo);
    entries_.erase(it);
}

void MeshCache::Collect(uint64_t frame) {
    constexpr uint64_t kUnusedFrames = 300;
    for (auto it = entries_.begin(); it != entries_.end();) {
        GpuMesh& g = it->second;
        // Entries fetched by plain reference have no owner to watch, so only the idle limit
        // removes them: last used in frame 100, gone in frame 401.
        if ((g.owned && g.owner.expired()) || frame > g.lastUsed + kUnusedFrames) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ebo);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- Target

bool Target::Ensure(int width, int height, bool withDepth) {
    width = std::max(1, width);
    height = std::max(1, height);
    // Compared after clamping, so asking for 0x0 again finds the 1x1 target. This path binds
    // nothing, whereas a rebuild leaves the new framebuffer bound; callers bind fbo either way.
    if (fbo && w == width && h == height && (depth != 0) == withDepth) return true;
    Release();
    w = width;
    h = height;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    // Allocates storage only; the contents are undefined until the target is cleared or drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        // Depth and stencil share one buffer, hence the combined attachment point below.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::ErrorF("render: offscreen target {}x{} incomplete (0x{:x})", w, h, static_cast<unsigned>(status));
        // Resets fbo and the size to 0, so the next Ensure starts afresh and does not take the
        // broken target for a match.
        Release();
        return false;
    }
    return true;
}

// Can be called repeatedly: names are zeroed after deletion, and a target with no GL objects is
// left as it is.
void Target::Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    w = h = 0;
}

}  // namespace eng::gl
