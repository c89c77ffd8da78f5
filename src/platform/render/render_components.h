#pragma once
// Registers the rendering components with the component registry (MeshRenderer, Camera,
// Light, SpriteRenderer, LineRenderer, ParticleSystem, Animator, BlurEffect,
// SceneRenderSettings, VertexBrush) so scene files can create them. Safe to call more than once.
namespace furrow {

void RegisterRenderComponents();

}  // namespace furrow
