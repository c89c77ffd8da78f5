/*
 * Switches an implement's work on or off through a single setter, which puts the animation, the
 * digger, its dust and the flag in the same state. The animator, the digger and the dust are each
 * optional; the flag is set regardless.
 */
#include "vehicle/vehicle_component.h"

#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"

namespace furrow {

void VehicleComponent::SetWork(bool on) {
  if (Animator* a = animator.get()) a->SetBool("active", on);
  if (SceneObject* d = digger.get()) {
    d->SetActive(on);
    // The particle system is looked up on the digger at each switch, so no handle to it has to be
    // kept.
    if (ParticleSystem* dust = d->GetComponent<ParticleSystem>()) dust->emitting = on;
  }
  farming = on;
}

void VehicleComponent::SwitchWorkOn() { SetWork(true); }

void VehicleComponent::SwitchWorkOff() { SetWork(false); }

void VehicleComponent::Declare(Declaration<VehicleComponent>& d) {
  d.Field("iconTopHead", &VehicleComponent::iconTopHead)
      .Field("digger", &VehicleComponent::digger)
      .Field("animator", &VehicleComponent::animator)
      .Field("farming", &VehicleComponent::farming)
      .Field("connected", &VehicleComponent::connected)
      .Field("connectedRootVehicle", &VehicleComponent::connectedRootVehicle)
      .Op("SwitchWorkOn", &VehicleComponent::SwitchWorkOn)
      .Op("SwitchWorkOff", &VehicleComponent::SwitchWorkOff);
}

}  // namespace furrow
