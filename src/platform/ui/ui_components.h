#pragma once
// Registers the UI components with the component registry (Canvas, RectTransform,
// CanvasGroup, Image, Text, Button, Toggle, ToggleGroup, Slider, PointerEvents) so scene
// files can create them. Safe to call more than once.
namespace furrow {

void RegisterUiComponents();

}  // namespace furrow
