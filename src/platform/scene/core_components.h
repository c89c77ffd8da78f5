#pragma once
// Registers the components of the engine core (the scene switcher); the render, UI, audio and
// physics services register their own.

namespace furrow {

void RegisterCoreComponents();

}  // namespace furrow
