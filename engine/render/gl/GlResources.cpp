#include "engine/render/gl/GlResources.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/platform/Log.h"

namespace eng::gl {

#ifdef __EMSCRIPTEN__
// WebGL 2 runs OpenGL ES 3.0 shaders; the sources keep to what both languages share.
const char* ShaderHeader() { return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"; }
#else
const char* ShaderHeader() { return "#version 330 core\n"; }
#endif

// ---- Program

void Program::Release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    locs_.clear();
}

namespace {
GLuint Compile(GLenum type, const std::string& src, const std::string& name) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::ErrorF("render: shader {} ({}) does not compile: {}", name, type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                    log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

bool Program::Build(const std::string& name, const char* vs, const char* fs) {
    GLuint v = Compile(GL_VERTEX_SHADER, std::string(ShaderHeader()) + vs, name);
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
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        Log::ErrorF("render: shader {} does not link: {}", name, log);
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

GLint Program::Loc(const char* u) {
    auto it = locs_.find(u);
    if (it != locs_.end()) return it->second;
    GLint l = glGetUniformLocation(id_, u);
    locs_.emplace(u, l);
    return l;
}

void Program::Set(const char* u, const glm::mat3& m) { glUniformMatrix3fv(Loc(u), 1, GL_FALSE, glm::value_ptr(m)); }
void Program::Set(const char* u, const glm::mat4& m) { glUniformMatrix4fv(Loc(u), 1, GL_FALSE, glm::value_ptr(m)); }

// ---- TextureCache

namespace {
void UploadPixels(const Image& img, bool resize) {
    std::vector<uint8_t> pm(img.pixels.size());
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
        unsigned a = img.pixels[i + 3];
        for (int c = 0; c < 3; ++c) pm[i + c] = static_cast<uint8_t>((img.pixels[i + c] * a + 127) / 255);
        pm[i + 3] = static_cast<uint8_t>(a);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (resize)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pm.data());
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, pm.data());
}
}  // namespace

TextureCache::~TextureCache() { Release(); }

void TextureCache::Release() {
    for (auto& [_, e] : entries_) glDeleteTextures(1, &e.tex);
    entries_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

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

GLuint TextureCache::Get(const ImagePtr& img, uint64_t frame, bool minified) {
    if (img) img->Realize();
    if (!img || img->width <= 0 || img->height <= 0 ||
        img->pixels.size() < static_cast<size_t>(img->width) * img->height * 4)
        return White();
    Entry& e = entries_[img->id];
    e.lastUsed = frame;
    const bool current = e.tex && e.version == img->version && e.w == img->width && e.h == img->height;
    if (current && (e.mipmapped || !minified)) return e.tex;
    if (current) {  // first drawn smaller than its size: build the mip chain now
        glBindTexture(GL_TEXTURE_2D, e.tex);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        e.mipmapped = true;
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
    UploadPixels(*img, resize);
    e.mipmapped = minified || e.mipmapped;  // once needed, kept through later uploads
    if (e.mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, e.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    e.image = img;
    e.version = img->version;
    e.w = img->width;
    e.h = img->height;
    return e.tex;
}

void TextureCache::Collect(uint64_t frame) {
    constexpr uint64_t kUnusedFrames = 120;  // four seconds at 30 fps
    for (auto it = entries_.begin(); it != entries_.end();) {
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

const GpuMesh& MeshCache::Get(const MeshPtr& mesh, uint64_t frame) {
    const GpuMesh& g = Get(*mesh, frame);
    GpuMesh& e = entries_[mesh->id];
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

void MeshCache::Upload(const Mesh& m, GpuMesh& g) {
    const size_t n = m.positions.size();
    std::vector<glm::vec3> normals = m.normals;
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
        glm::vec2 uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f);
        glm::vec4 c = i < m.colors.size() ? m.colors[i] : glm::vec4(1.0f);
        v.insert(v.end(), {p.x, p.y, p.z, normals[i].x, normals[i].y, normals[i].z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    g.center = n ? (lo + hi) * 0.5f : glm::vec3(0.0f);
    g.radius = 0.0f;
    for (const auto& p : m.positions) g.radius = std::max(g.radius, glm::length(p - g.center));
    // Indices that point past the vertices would read outside the buffer: drop those triangles.
    std::vector<uint32_t> idx;
    idx.reserve(m.indices.size());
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(idx.size());
    g.version = m.version;
}

void MeshCache::Collect(uint64_t frame) {
    constexpr uint64_t kUnusedFrames = 300;
    for (auto it = entries_.begin(); it != entries_.end();) {
        GpuMesh& g = it->second;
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
    if (fbo && w == width && h == height && (depth != 0) == withDepth) return true;
    Release();
    w = width;
    h = height;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::ErrorF("render: offscreen target {}x{} incomplete (0x{:x})", w, h, static_cast<unsigned>(status));
        Release();
        return false;
    }
    return true;
}

void Target::Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    w = h = 0;
}

}  // namespace eng::gl
