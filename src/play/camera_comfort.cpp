/*
 * Reads and writes the three camera comfort values, holding them to their ranges on the way in,
 * not on the way out.
 */
#include "play/camera_comfort.h"

#include "platform/store/settings_store.h"
#include "play/store_keys.h"
#include "play/stored_setting.h"

namespace furrow {

CameraComfort ReadCameraComfort(const SettingsStore* store) {
  CameraComfort c;
  if (!store) return c;
  // The field still has its struct default here, which makes it the fallback for its own key.
  c.distance = StoredWithin(*store, store_keys::kCameraDistance, c.distance, kCameraDistanceMin, kCameraDistanceMax);
  c.fieldOfView = StoredWithin(*store, store_keys::kFieldOfView, c.fieldOfView, kFieldOfViewMin, kFieldOfViewMax);
  c.shake = StoredWithin(*store, store_keys::kCameraShake, c.shake, 0, 1);
  return c;
}

// Values are written as given; ReadCameraComfort applies the limits.
void SaveCameraComfort(SettingsStore& store, const CameraComfort& comfort) {
  SettingsBatch batch(store);
  store.SetFloat(store_keys::kCameraDistance, comfort.distance);
  store.SetFloat(store_keys::kFieldOfView, comfort.fieldOfView);
  store.SetFloat(store_keys::kCameraShake, comfort.shake);
  batch.Commit();
}

}  // namespace furrow
