// SPDX-License-Identifier: GPL-3.0-or-later
// SDL2_ttf, SDL2_mixer and fontconfig, opened when first used rather than linked. Linked, their
// twenty-odd libraries (sound codecs, a MIDI synthesiser, a text shaper and what they pull in) are
// loaded and initialised before main: about 5 ms before the splash's first frame. The loading
// worker opens them once the splash is on screen.
//
// Each accessor opens its library on first use (thread-safe; a failed open is tried again at the
// next call) and throws plat::Error naming the library when it or a function is missing. Members
// carry the functions' own names and types, so a call reads `sdlMixer().Mix_PlayChannel(...)`.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#define TARVO_TTF_FUNCTIONS(F)                                                                           \
    F(TTF_Init) F(TTF_Quit) F(TTF_OpenFontIndex) F(TTF_CloseFont) F(TTF_SetFontStyle)     \
    F(TTF_SizeUTF8) F(TTF_RenderUTF8_Blended)

#define TARVO_MIXER_FUNCTIONS(F)                                                                         \
    F(Mix_OpenAudio) F(Mix_CloseAudio) F(Mix_AllocateChannels) F(Mix_LoadWAV_RW) F(Mix_FreeChunk)        \
    F(Mix_PlayChannel) F(Mix_HaltChannel)

#define TARVO_FONTCONFIG_FUNCTIONS(F)                                                                    \
    F(FcStrCmpIgnoreCase) F(FcPatternCreate) F(FcPatternAddString) F(FcPatternAddInteger)                \
    F(FcPatternAddBool) F(FcConfigSubstitute) F(FcDefaultSubstitute) F(FcPatternGetWithBinding)          \
    F(FcFontMatch) F(FcPatternDestroy) F(FcPatternGetString) F(FcPatternGetInteger)

#define TARVO_MEDIA_MEMBER(name) decltype(&::name) name = nullptr;

namespace plat::detail {

struct TtfLibrary {
    TARVO_TTF_FUNCTIONS(TARVO_MEDIA_MEMBER)
};
struct MixerLibrary {
    TARVO_MIXER_FUNCTIONS(TARVO_MEDIA_MEMBER)
};
struct FontconfigLibrary {
    TARVO_FONTCONFIG_FUNCTIONS(TARVO_MEDIA_MEMBER)
};

const TtfLibrary& sdlTtf();
const MixerLibrary& sdlMixer();
const FontconfigLibrary& fontconfig();

}  // namespace plat::detail
