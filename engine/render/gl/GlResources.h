#pragma once
// OpenGL helpers of the GL renderer (private to engine/render).
#include "engine/render/gl/GlApi.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Image.h"
#include "engine/render/Mesh.h"

namespace eng::gl {

// The one line a GLES 3.0 port changes: every shader starts with it.
const char* ShaderHeader();

class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() { Release(); }
    void Release();
    bool Build(const std::string& name, const char* vertexBody, const char* fragmentBody);
    void Use() const { glUseProgram(id_); }
    GLint Loc(const char* uniform);
    void Set(const char* u, float v) { glUniform1f(Loc(u), v); }
    void Set(const char* u, int v) { glUniform1i(Loc(u), v); }
    void Set(const char* u, const glm::vec2& v) { glUniform2f(Loc(u), v.x, v.y); }
    void Set(const char* u, const glm::vec3& v) { glUniform3f(Loc(u), v.x, v.y, v.z); }
    void Set(const char* u, const glm::vec4& v) { glUniform4f(Loc(u), v.x, v.y, v.z, v.w); }
    void Set(const char* u, const glm::mat3& m);
    void Set(const char* u, const glm::mat4& m);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locs_;
};

// Textures made from Images, refreshed when an image's version changes and
// freed once the image is gone or unused for a while. Pixels are uploaded
// with premultiplied alpha.
class TextureCache {
public:
    ~TextureCache();
    // `minified`: drawn smaller than its texels somewhere, which needs a mip chain. Images only
    // ever drawn at their own size or larger (interface text and sprites) get none.
    GLuint Get(const ImagePtr& image, uint64_t frame, bool minified = true);
    bool Mipmapped(const Image& image) const {
        auto it = entries_.find(image.id);
        return it != entries_.end() && it->second.mipmapped;
    }
    GLuint White();
    void Collect(uint64_t frame);  // frees the stale ones
    size_t size() const { return entries_.size(); }
    void Release();

private:
    struct Entry {
        std::weak_ptr<Image> image;
        GLuint tex = 0;
        uint32_t version = 0;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
        bool mipmapped = false;
    };
    std::unordered_map<uint64_t, Entry> entries_;
    GLuint white_ = 0;
};

// Vertex arrays made from Meshes, by mesh id and version.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
    glm::vec3 center{0.0f};  // bounding sphere, local space
    float radius = 0.0f;
    uint64_t lastUsed = 0;
    std::weak_ptr<Mesh> owner;
    bool owned = false;  // the Mesh was handed in by pointer, so its death frees this
};

class MeshCache {
public:
    ~MeshCache();
    const GpuMesh& Get(const MeshPtr& mesh, uint64_t frame);
    const GpuMesh& Get(const Mesh& mesh, uint64_t frame);
    void Collect(uint64_t frame);
    size_t size() const { return entries_.size(); }
    void Release();

private:
    void Upload(const Mesh& mesh, GpuMesh& g);
    std::unordered_map<uint64_t, GpuMesh> entries_;
};

// An offscreen framebuffer: RGBA8 colour texture, optional depth.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    bool Ensure(int width, int height, bool withDepth);
    void Release();
    ~Target() { Release(); }
};

}  // namespace eng::gl
