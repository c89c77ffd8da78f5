#pragma once
// Registers the audio components (AudioSource, AudioListener) with the component registry so
// scene files can create them. Safe to call more than once.
namespace furrow {

void RegisterAudioComponents();

}  // namespace furrow
