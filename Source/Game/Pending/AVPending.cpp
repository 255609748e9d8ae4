#include "Game/Pending/PendingBody.h"

#include "Core/audio/cSoundSource.h"
#include "Core/vehicle/BulletVehicle.h"

#include "Game/Actors/Vehicle/cActorCarCollider.h"
#include "Game/Actors/Vehicle/cActorGarageVehicle.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Vehicle/cBoundingBox.h"
#include "Game/Actors/Vehicle/cEngineSoundSim.h"
#include "Game/Actors/Vehicle/cFlap.h"
#include "Game/Actors/Vehicle/cPart.h"
#include "Game/Actors/Vehicle/cWheelParticleSystems.h"

void cActorVehicle::registerClass()
{
    pendingBody("cActorVehicle::registerClass");
}

cActorVehicle::cActorVehicle()
{
    pendingBody("cActorVehicle::cActorVehicle");
}

cActorVehicle::~cActorVehicle()
{
    pendingBody("cActorVehicle::~cActorVehicle");
}

void cActorVehicle::setVehicleData(cVehicleData*)
{
    pendingBody("cActorVehicle::setVehicleData");
}

void cActorVehicle::setDamping(float, float)
{
    pendingBody("cActorVehicle::setDamping");
}

void cActorVehicle::applyTuning(cVehicleData*, bool)
{
    pendingBody("cActorVehicle::applyTuning");
}

void cActorVehicle::applyChassisTuning()
{
    pendingBody("cActorVehicle::applyChassisTuning");
}

void cActorVehicle::applyFullTuning()
{
    pendingBody("cActorVehicle::applyFullTuning");
}

void cActorVehicle::setWheelHeightSmoothing(bool)
{
    pendingBody("cActorVehicle::setWheelHeightSmoothing");
}

void cActorVehicle::setMatrix(Tovk::vec3, Tovk::quat)
{
    pendingBody("cActorVehicle::setMatrix");
}

void cActorVehicle::createSmokeParticles(const char*)
{
    pendingBody("cActorVehicle::createSmokeParticles");
}

void cActorVehicle::calculateWheelScaleFactor()
{
    pendingBody("cActorVehicle::calculateWheelScaleFactor");
}

float cActorVehicle::getCarRadius()
{
    pendingBody("cActorVehicle::getCarRadius");
}

void cActorVehicle::physicsUpdate(float)
{
    pendingBody("cActorVehicle::physicsUpdate");
}

void cActorVehicle::update(float)
{
    pendingBody("cActorVehicle::update");
}

void cActorVehicle::reset()
{
    pendingBody("cActorVehicle::reset");
}

void cActorVehicle::handleHit(cCollisionInfo&, Tovk::cActor*)
{
    pendingBody("cActorVehicle::handleHit");
}

void cActorVehicle::create(Tovk::cGameWorld*)
{
    pendingBody("cActorVehicle::create");
}

void cActorVehicle::destroy()
{
    pendingBody("cActorVehicle::destroy");
}

Tovk::BulletRigidBody* cActorVehicle::getBone()
{
    pendingBody("cActorVehicle::getBone");
}

int cActorVehicle::addDamage(int, Tovk::vec3, cActorDestroyable*, int&)
{
    pendingBody("cActorVehicle::addDamage");
}

void cActorVehicle::getVelocityVector(Tovk::vec3&)
{
    pendingBody("cActorVehicle::getVelocityVector");
}

void cActorVehicle::inExplosionArea(Tovk::vec3, float, float, float, int, bool)
{
    pendingBody("cActorVehicle::inExplosionArea");
}

void cActorVehicle::updateHpSlider(float)
{
    pendingBody("cActorVehicle::updateHpSlider");
}

void cActorVehicle::showHpSlider(float)
{
    pendingBody("cActorVehicle::showHpSlider");
}

void cActorVehicle::createHpSlider()
{
    pendingBody("cActorVehicle::createHpSlider");
}

Tovk::vec3 cActorVehicle::getPhysicsPosition()
{
    pendingBody("cActorVehicle::getPhysicsPosition");
}

void cActorVehicle::blowUp()
{
    pendingBody("cActorVehicle::blowUp");
}

void cActorVehicle::setThrottle(float)
{
    pendingBody("cActorVehicle::setThrottle");
}

void cActorVehicle::setBrake(float)
{
    pendingBody("cActorVehicle::setBrake");
}

void cActorVehicle::setSteerAngle(float)
{
    pendingBody("cActorVehicle::setSteerAngle");
}

float cActorVehicle::getSpeed()
{
    pendingBody("cActorVehicle::getSpeed");
}

int cActorVehicle::getCurrentGear()
{
    pendingBody("cActorVehicle::getCurrentGear");
}

float cActorVehicle::getWheelAngvel(int&)
{
    pendingBody("cActorVehicle::getWheelAngvel");
}

void cActorVehicle::setStopped(bool)
{
    pendingBody("cActorVehicle::setStopped");
}

void cActorVehicle::instantBrake()
{
    pendingBody("cActorVehicle::instantBrake");
}

void cActorVehicle::setNitroTime(float, int)
{
    pendingBody("cActorVehicle::setNitroTime");
}

void cActorVehicle::setDriverPresent(bool)
{
    pendingBody("cActorVehicle::setDriverPresent");
}

void cActorVehicle::pauseSounds()
{
    pendingBody("cActorVehicle::pauseSounds");
}

void cActorVehicle::resumeSounds()
{
    pendingBody("cActorVehicle::resumeSounds");
}

void cActorVehicle::resetSounds()
{
    pendingBody("cActorVehicle::resetSounds");
}

int cActorVehicle::getWheelCount() const
{
    pendingBody("cActorVehicle::getWheelCount");
}

float cActorVehicle::getCurrentRpm()
{
    pendingBody("cActorVehicle::getCurrentRpm");
}

float cActorVehicle::getSteerAngle()
{
    pendingBody("cActorVehicle::getSteerAngle");
}

Tovk::vec3 cActorVehicle::getPosOffsetOnGround()
{
    pendingBody("cActorVehicle::getPosOffsetOnGround");
}

void cActorVehicle::setExtraAirResistance(float)
{
    pendingBody("cActorVehicle::setExtraAirResistance");
}

void cActorVehicle::setExtraSlip(int, float)
{
    pendingBody("cActorVehicle::setExtraSlip");
}

void cActorVehicle::resetExtraSlip()
{
    pendingBody("cActorVehicle::resetExtraSlip");
}

void cActorVehicle::wakeUp()
{
    pendingBody("cActorVehicle::wakeUp");
}

float cActorVehicle::getFuelNormalized() const
{
    pendingBody("cActorVehicle::getFuelNormalized");
}

void cActorVehicle::handleWaterDrag(float)
{
    pendingBody("cActorVehicle::handleWaterDrag");
}

void cActorVehicle::updateParts(float)
{
    pendingBody("cActorVehicle::updateParts");
}

void cActorVehicle::addHp(float)
{
    pendingBody("cActorVehicle::addHp");
}

void cActorVehicle::addHealth(int)
{
    pendingBody("cActorVehicle::addHealth");
}

void cActorVehicle::activateShield()
{
    pendingBody("cActorVehicle::activateShield");
}

void cActorVehicle::deActivateShield()
{
    pendingBody("cActorVehicle::deActivateShield");
}

void cActorVehicle::blinkShield()
{
    pendingBody("cActorVehicle::blinkShield");
}

void cActorVehicle::detachWheelWithEffect(int)
{
    pendingBody("cActorVehicle::detachWheelWithEffect");
}

float cActorVehicle::getWheelScale(int) const
{
    pendingBody("cActorVehicle::getWheelScale");
}

Tovk::cRenderNodeModel* cActorVehicle::getWheelNode(int) const
{
    pendingBody("cActorVehicle::getWheelNode");
}

cWheelParticleSystems* cActorVehicle::getWheelParticles(int) const
{
    pendingBody("cActorVehicle::getWheelParticles");
}

void cActorVehicle::placeModel()
{
    pendingBody("cActorVehicle::placeModel");
}

void cActorVehicle::placeWheels()
{
    pendingBody("cActorVehicle::placeWheels");
}

void cActorVehicle::updateShadow(float)
{
    pendingBody("cActorVehicle::updateShadow");
}

void cActorVehicle::updateNitroFlame()
{
    pendingBody("cActorVehicle::updateNitroFlame");
}

void cActorVehicle::handleSounds(float)
{
    pendingBody("cActorVehicle::handleSounds");
}

void cActorVehicle::updateSpringMeshes()
{
    pendingBody("cActorVehicle::updateSpringMeshes");
}

void cActorVehicle::updateHelpers(float)
{
    pendingBody("cActorVehicle::updateHelpers");
}

void cActorVehicle::capWheelSpin()
{
    pendingBody("cActorVehicle::capWheelSpin");
}

void cActorVehicle::updateGravity()
{
    pendingBody("cActorVehicle::updateGravity");
}

void cActorVehicle::updateGrip()
{
    pendingBody("cActorVehicle::updateGrip");
}

void cActorVehicle::handleNitro(float)
{
    pendingBody("cActorVehicle::handleNitro");
}

void cActorVehicle::updateWheelParticles(float)
{
    pendingBody("cActorVehicle::updateWheelParticles");
}

void cActorVehicle::updateEngineParticles()
{
    pendingBody("cActorVehicle::updateEngineParticles");
}

void cActorVehicle::updateBalance(float)
{
    pendingBody("cActorVehicle::updateBalance");
}

void cActorVehicle::handleForceBrake(float)
{
    pendingBody("cActorVehicle::handleForceBrake");
}

void cActorVehicle::updateUnderWater()
{
    pendingBody("cActorVehicle::updateUnderWater");
}

void cActorVehicle::handleBrakeLight()
{
    pendingBody("cActorVehicle::handleBrakeLight");
}

void cActorVehicle::handleTankCreep(float)
{
    pendingBody("cActorVehicle::handleTankCreep");
}

void cActorVehicle::updateShield(float)
{
    pendingBody("cActorVehicle::updateShield");
}

void cActorVehicle::updateSpinners(float)
{
    pendingBody("cActorVehicle::updateSpinners");
}

void cActorVehicle::updateTrackScroll(float)
{
    pendingBody("cActorVehicle::updateTrackScroll");
}

void cActorVehicle::updateLavaDamage(float)
{
    pendingBody("cActorVehicle::updateLavaDamage");
}

void cActorVehicle::simulateSpringMeshes(float)
{
    pendingBody("cActorVehicle::simulateSpringMeshes");
}

void cActorVehicle::findSpringMeshes(cVehicleData*)
{
    pendingBody("cActorVehicle::findSpringMeshes");
}

void cActorVehicle::findSpinners()
{
    pendingBody("cActorVehicle::findSpinners");
}

void cActorVehicle::applyThrownHits()
{
    pendingBody("cActorVehicle::applyThrownHits");
}

float cActorVehicle::tuningFraction() const
{
    pendingBody("cActorVehicle::tuningFraction");
}

std::vector<int> cActorVehicle::findMeshes(Tovk::cRenderNodeModel*, const char*, bool)
{
    pendingBody("cActorVehicle::findMeshes");
}

void cActorVehicle::showMeshes(Tovk::cRenderNodeModel*, const char*, bool)
{
    pendingBody("cActorVehicle::showMeshes");
}

int cActorVehicle::wheelLimit() const
{
    pendingBody("cActorVehicle::wheelLimit");
}

bool cActorVehicle::hasLavaWater() const
{
    pendingBody("cActorVehicle::hasLavaWater");
}

bool cActorVehicle::hasIceWater() const
{
    pendingBody("cActorVehicle::hasIceWater");
}

void cActorVehicle::deleteWheelNodes()
{
    pendingBody("cActorVehicle::deleteWheelNodes");
}

void cActorVehicle::createTurretById(int)
{
    pendingBody("cActorVehicle::createTurretById");
}

void cActorVehicle::createTurret()
{
    pendingBody("cActorVehicle::createTurret");
}

void cActorVehicle::removeTurret()
{
    pendingBody("cActorVehicle::removeTurret");
}

void cActorVehicle::updateTurret(float)
{
    pendingBody("cActorVehicle::updateTurret");
}

void cActorVehicle::handleWeapon(float)
{
    pendingBody("cActorVehicle::handleWeapon");
}

void cActorVehicle::shoot(cActorDestroyable*, cGameWorldApocalypse*, float)
{
    pendingBody("cActorVehicle::shoot");
}

void cActorVehicle::setWeaponVisible(bool)
{
    pendingBody("cActorVehicle::setWeaponVisible");
}

Tovk::vec3 cActorVehicle::getTurretWorldPos()
{
    pendingBody("cActorVehicle::getTurretWorldPos");
}

void cActorVehicle::addAmmo(int)
{
    pendingBody("cActorVehicle::addAmmo");
}

void cActorVehicle::addAmmo(float)
{
    pendingBody("cActorVehicle::addAmmo");
}

float cActorVehicle::getAmmoNormalized() const
{
    pendingBody("cActorVehicle::getAmmoNormalized");
}

cEngineSoundSim::~cEngineSoundSim()
{
    pendingBody("cEngineSoundSim::~cEngineSoundSim");
}

void cEngineSoundSim::create(const char*)
{
    pendingBody("cEngineSoundSim::create");
}

void cEngineSoundSim::update(float, float, float, Tovk::vec3)
{
    pendingBody("cEngineSoundSim::update");
}

void cEngineSoundSim::pause()
{
    pendingBody("cEngineSoundSim::pause");
}

void cEngineSoundSim::destroy()
{
    pendingBody("cEngineSoundSim::destroy");
}

float cEngineSoundSim::gain(const cEngineSoundSrcSim&, float) const
{
    pendingBody("cEngineSoundSim::gain");
}

void cBoundingBox::getTransformed(const btTransform&, Tovk::vec3&, Tovk::vec3&) const
{
    pendingBody("cBoundingBox::getTransformed");
}

cFlap::cFlap(Tovk::PhysicsWorld*, btHingeConstraint*)
{
    pendingBody("cFlap::cFlap");
}

cFlap::~cFlap()
{
    pendingBody("cFlap::~cFlap");
}

float cFlap::getAppliedImpulse() const
{
    pendingBody("cFlap::getAppliedImpulse");
}

cPart::cPart(int, bool, bool, const std::string&)
{
    pendingBody("cPart::cPart");
}

cPart::~cPart()
{
    pendingBody("cPart::~cPart");
}

void cPart::repair()
{
    pendingBody("cPart::repair");
}

void cPart::detach(Tovk::PhysicsWorld*, const btTransform&, Tovk::cRenderWorld*, cVehicleData*,
                   Tovk::BulletRigidBody*)
{
    pendingBody("cPart::detach");
}

void cPart::setAABB(Tovk::vec3, Tovk::vec3)
{
    pendingBody("cPart::setAABB");
}

void cPart::getLocalAABB(Tovk::vec3&, Tovk::vec3&) const
{
    pendingBody("cPart::getLocalAABB");
}

void cPart::getTransformedAABB(Tovk::vec3&, Tovk::vec3&) const
{
    pendingBody("cPart::getTransformedAABB");
}

void cPart::setLocalMatrix(const float*)
{
    pendingBody("cPart::setLocalMatrix");
}

btTransform cPart::getBoneMatrix() const
{
    pendingBody("cPart::getBoneMatrix");
}

bool cPart::handleHit(const btTransform&, std::vector<sImpulseGroup*>&, Tovk::cRenderNodeModel*)
{
    pendingBody("cPart::handleHit");
}

void cPart::setVel(Tovk::vec3, Tovk::vec3)
{
    pendingBody("cPart::setVel");
}

void cActorCarCollider::registerClass()
{
    pendingBody("cActorCarCollider::registerClass");
}

cActorCarCollider::cActorCarCollider()
{
    pendingBody("cActorCarCollider::cActorCarCollider");
}

cActorCarCollider::~cActorCarCollider()
{
    pendingBody("cActorCarCollider::~cActorCarCollider");
}

void cActorCarCollider::setPosition(const Tovk::vec3&)
{
    pendingBody("cActorCarCollider::setPosition");
}

void cActorCarCollider::setOrientation(const Tovk::quat&)
{
    pendingBody("cActorCarCollider::setOrientation");
}

void cActorCarCollider::setScale(float)
{
    pendingBody("cActorCarCollider::setScale");
}

void cActorCarCollider::create(Tovk::cGameWorld*)
{
    pendingBody("cActorCarCollider::create");
}

void cActorCarCollider::destroy()
{
    pendingBody("cActorCarCollider::destroy");
}

void cActorCarCollider::setScaleMod(const Tovk::vec3&)
{
    pendingBody("cActorCarCollider::setScaleMod");
}

void cActorCarCollider::recreateCollider()
{
    pendingBody("cActorCarCollider::recreateCollider");
}

void cActorCarCollider::setColliderPos()
{
    pendingBody("cActorCarCollider::setColliderPos");
}

void cActorCarCollider::setColliderOri()
{
    pendingBody("cActorCarCollider::setColliderOri");
}

cWheelParticleSystems::~cWheelParticleSystems()
{
    pendingBody("cWheelParticleSystems::~cWheelParticleSystems");
}

void cWheelParticleSystems::create(cActorVehicle*, int)
{
    pendingBody("cWheelParticleSystems::create");
}

void cWheelParticleSystems::update(float, int)
{
    pendingBody("cWheelParticleSystems::update");
}

void cWheelParticleSystems::cleanup()
{
    pendingBody("cWheelParticleSystems::cleanup");
}

Tovk::cRenderNodeMote* cWheelParticleSystems::getNode(int) const
{
    pendingBody("cWheelParticleSystems::getNode");
}

void cActorGarageVehicle::registerClass()
{
    pendingBody("cActorGarageVehicle::registerClass");
}

cActorGarageVehicle::cActorGarageVehicle()
{
    pendingBody("cActorGarageVehicle::cActorGarageVehicle");
}

cActorGarageVehicle::cActorGarageVehicle(bool)
{
    pendingBody("cActorGarageVehicle::cActorGarageVehicle");
}

cActorGarageVehicle::~cActorGarageVehicle()
{
    pendingBody("cActorGarageVehicle::~cActorGarageVehicle");
}

void cActorGarageVehicle::update(float)
{
    pendingBody("cActorGarageVehicle::update");
}

void cActorGarageVehicle::create(Tovk::cGameWorld*)
{
    pendingBody("cActorGarageVehicle::create");
}

void cActorGarageVehicle::destroy()
{
    pendingBody("cActorGarageVehicle::destroy");
}

void cActorGarageVehicle::setRenderNodeTransform()
{
    pendingBody("cActorGarageVehicle::setRenderNodeTransform");
}

void cActorGarageVehicle::setVehicleData(cVehicleData*)
{
    pendingBody("cActorGarageVehicle::setVehicleData");
}

float cActorGarageVehicle::getCarBottom() const
{
    pendingBody("cActorGarageVehicle::getCarBottom");
}

void cActorGarageVehicle::applyTuning(bool)
{
    pendingBody("cActorGarageVehicle::applyTuning");
}

void cActorGarageVehicle::createTurret()
{
    pendingBody("cActorGarageVehicle::createTurret");
}

void cActorGarageVehicle::refreshTurret()
{
    pendingBody("cActorGarageVehicle::refreshTurret");
}

void cActorGarageVehicle::refreshWheels()
{
    pendingBody("cActorGarageVehicle::refreshWheels");
}

void cActorGarageVehicle::setVehicleID(int)
{
    pendingBody("cActorGarageVehicle::setVehicleID");
}

void cActorGarageVehicle::parseVehicleXml(const char*)
{
    pendingBody("cActorGarageVehicle::parseVehicleXml");
}
