/*
 * Ties the scene-file type names to their component classes in the one global registry.
 */
#include "platform/audio/audio_components.h"

#include "platform/audio/audio_source.h"
#include "platform/scene/component_registry.h"

namespace furrow {

void RegisterAudioComponents() {
  ComponentRegistry& r = ComponentRegistry::Global();
  r.Register<AudioSource>("AudioSource");
  r.Register<AudioListener>("AudioListener");
}

}  // namespace furrow
