#pragma once
// A shared library opened when its first user needs it, instead of being linked to the binary.
// A linked library is loaded, with every library it needs, before main() of every run, and it
// slows the loading of all that come after it; libcurl alone brings some 25 (TLS, Kerberos,
// LDAP...) that a game reading local files never calls. Opened here, the cost falls on the runs
// that use it. A library stays open until the process ends.
//
// The functions are listed once, as an X-macro of (member, symbol) pairs, and declared as a
// struct whose Open() opens the library the first time:
//   #define FOO_FUNCTIONS(X) X(Init, foo_init) X(Quit, foo_quit)
//   GYRO_RUNTIME_API(FooApi, FOO_FUNCTIONS, "libfoo.so.1");
//   std::string why; if (const FooApi* foo = FooApi::Open(why)) foo->Init();
// The browser build links everything statically, so there the members are the linked functions.
#include <string>

namespace eng {

class RuntimeLibrary {
public:
    explicit RuntimeLibrary(const char* file);  // `file`: the library's soname, e.g. "libcurl.so.4"
    RuntimeLibrary(const RuntimeLibrary&) = delete;
    RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

    // False when the file could not be opened or a function was missing; error() says which.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    template <typename Fn>
    void Bind(Fn*& fn, const char* symbol) {
        fn = reinterpret_cast<Fn*>(Find(symbol));
    }

private:
    void* Find(const char* symbol);  // null (and an error) when missing

    std::string file_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace eng

#define GYRO_RUNTIME_MEMBER(member, symbol) decltype(&::symbol) member = nullptr;
#ifdef __EMSCRIPTEN__
#define GYRO_RUNTIME_BIND(member, symbol) api.member = &::symbol;
#else
#define GYRO_RUNTIME_BIND(member, symbol) lib.Bind(api.member, #symbol);
#endif
#define GYRO_RUNTIME_API(Name, LIST, file)                                    \
    struct Name {                                                             \
        LIST(GYRO_RUNTIME_MEMBER)                                             \
        /* The functions for the rest of the run, or null and why not. */     \
        static const Name* Open(std::string& why) {                           \
            static ::eng::RuntimeLibrary lib(file);                           \
            static const Name bound = [] {                                    \
                Name api;                                                     \
                LIST(GYRO_RUNTIME_BIND)                                       \
                return api;                                                   \
            }();                                                              \
            why = lib.error();                                                \
            return lib.ok() ? &bound : nullptr;                               \
        }                                                                     \
    }
