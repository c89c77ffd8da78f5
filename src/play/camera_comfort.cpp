#include "play/camera_comfort.h"

#include <algorithm>
#include <cmath>

#include "platform/store/settings_store.h"
#include "play/store_keys.h"

namespace furrow {

namespace {

float Stored(const SettingsStore& store, std::string_view key, float fallback, float low, float high) {
  if (!store.HasKey(key)) return fallback;
  const float v = store.GetFloat(key, fallback);
  return std::isfinite(v) ? std::clamp(v, low, high) : fallback;
}

}  // namespace

CameraComfort ReadCameraComfort(const SettingsStore* store) {
  CameraComfort c;
  if (!store) return c;
  c.distance = Stored(*store, store_keys::kCameraDistance, c.distance, kCameraDistanceMin, kCameraDistanceMax);
  c.fieldOfView = Stored(*store, store_keys::kFieldOfView, c.fieldOfView, kFieldOfViewMin, kFieldOfViewMax);
  c.shake = Stored(*store, store_keys::kCameraShake, c.shake, 0, 1);
  return c;
}

void SaveCameraComfort(SettingsStore& store, const CameraComfort& comfort) {
  SettingsBatch batch(store);
  store.SetFloat(store_keys::kCameraDistance, comfort.distance);
  store.SetFloat(store_keys::kFieldOfView, comfort.fieldOfView);
  store.SetFloat(store_keys::kCameraShake, comfort.shake);
  batch.Commit();
}

}  // namespace furrow
