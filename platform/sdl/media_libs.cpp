// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/media_libs.h"

#include <dlfcn.h>

#include <string>

#include "platform/error.h"
#include "platform/translate.h"

namespace plat::detail {
namespace {

// The major versions the game is built for; the names the dynamic linker would have used.
constexpr const char* TTF_SONAME = "libSDL2_ttf-2.0.so.0";
constexpr const char* MIXER_SONAME = "libSDL2_mixer-2.0.so.0";
constexpr const char* FONTCONFIG_SONAME = "libfontconfig.so.1";

// Holds one library opened with dlopen, so its functions can be looked up by name. RTLD_LOCAL
// keeps its symbols out of the global namespace, so they are reached only through bind.
class Opened {
public:
    explicit Opened(const char* soname) : soname_(soname) {
        // Never closed: fonts, clips and the mixer's thread live until the process ends.
        handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) throw Error(withTexts(tr("The library \"%s\" cannot be loaded: %s"), {soname, dlerror()}));
    }
    template <class Fn>
    void bind(Fn& fn, const char* name) const {
        // Casts the dlsym result to the member's own pointer type; a null result counts as a
        // missing function.
        fn = reinterpret_cast<Fn>(dlsym(handle_, name));
        if (!fn) throw Error(withTexts(tr("The library \"%s\" has no %s."), {soname_, name}));
    }

private:
    // Used only in error messages; it points at one of the static soname constants.
    const char* soname_;
    void* handle_ = nullptr;
};

// Stringises the name, so each member is filled from the symbol of the same name.
#define TARVO_MEDIA_BIND(name) library.bind(table.name, #name);

template <class Table, class BindAll>
Table open(const char* soname, BindAll bindAll) {
    // Leaving scope does not close the handle, so the bound pointers stay valid after return.
    const Opened library(soname);
    Table table;
    bindAll(library, table);
    return table;
}

}  // namespace

const TtfLibrary& sdlTtf() {
    // If open throws, the static stays uninitialised and the next call tries again.
    static const TtfLibrary lib = open<TtfLibrary>(TTF_SONAME, [](const Opened& library, TtfLibrary& table) {
        TARVO_TTF_FUNCTIONS(TARVO_MEDIA_BIND)
    });
    return lib;
}

const MixerLibrary& sdlMixer() {
    static const MixerLibrary lib = open<MixerLibrary>(MIXER_SONAME, [](const Opened& library, MixerLibrary& table) {
        TARVO_MIXER_FUNCTIONS(TARVO_MEDIA_BIND)
    });
    return lib;
}

const FontconfigLibrary& fontconfig() {
    static const FontconfigLibrary lib =
        open<FontconfigLibrary>(FONTCONFIG_SONAME, [](const Opened& library, FontconfigLibrary& table) {
            TARVO_FONTCONFIG_FUNCTIONS(TARVO_MEDIA_BIND)
        });
    return lib;
}

}  // namespace plat::detail
