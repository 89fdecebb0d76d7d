/*
 * Runs a Box2D world in fixed time steps and keeps it matched with display objects. Box2D works in
 * metres and radians while callers use display units and degrees, so values are converted at this
 * border. Each step takes in objects moved by hand, steps Box2D, writes the new positions back and
 * then delivers the collisions. Contacts are only queued while Box2D is working, because its world
 * is locked against changes during a step; listeners run afterwards and may remove bodies. A
 * removed body leaves Box2D at once but stays in the list until the next step.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log.hpp"
#include "engine/physics.hpp"
#include "engine/runtime.hpp"

namespace engine::physics {

namespace {
// Degrees per radian: angles from Box2D are multiplied by it and angles for Box2D divided. 90 /
// kDeg is about 1.571.
constexpr double kDeg = 180.0 / std::numbers::pi;

b2Body* raw(void* p) {
    return static_cast<b2Body*>(p);
}

// Holds shared pointers, so both bodies outlive the wait in the queue even if one is removed
// before delivery.
struct QueuedEvent {
    CollisionEvent::Phase phase;
    BodyPtr a, b;
    int ea = 0, eb = 0;
    double x = 0, y = 0;
};
}  // namespace

// Keeps the Box2D types out of World itself and serves as the contact listener. `owner` is a bare
// back pointer to the World that creates and holds this object.
struct World::Impl : b2ContactListener {
    Impl(World* w, Runtime& rt) : owner(w), runtime(rt), world(b2Vec2(0, 9.8f)) {
        world.SetContactListener(this);
    }
    World* owner;
    Runtime& runtime;
    b2World world;
    std::vector<BodyPtr> bodies;
    std::vector<QueuedEvent> queue;
    EngineTask task;  // while running: the runtime's frames step the world
    int velocityIterations = 8, positionIterations = 3;

    static Body* bodyOf(b2Fixture* f) { return reinterpret_cast<Body*>(f->GetBody()->GetUserData().pointer); }
    static int indexOf(b2Fixture* f) { return static_cast<int>(f->GetUserData().pointer); }

    // Turns a contact into a queued event. Bodies and shape indices come from the user data that
    // addBody stored. PreSolve can fire for each touching pair in every step, so it is queued only
    // if one of the two bodies has a listener for it.
    void record(b2Contact* c, CollisionEvent::Phase phase) {
        Body* a = bodyOf(c->GetFixtureA());
        Body* b = bodyOf(c->GetFixtureB());
        if (!a || !b) return;
        if (phase == CollisionEvent::Phase::PreSolve && a->preCollision.empty() && b->preCollision.empty())
            return;
        QueuedEvent e{phase, a->shared_from_this(), b->shared_from_this(), indexOf(c->GetFixtureA()),
                      indexOf(c->GetFixtureB())};
        b2WorldManifold m;
        c->GetWorldManifold(&m);
        // Without contact points Box2D leaves the world manifold unfilled, so the position stays
        // (0, 0). This is the case for sensors, which have no contact points.
        if (c->GetManifold()->pointCount > 0) {
            e.x = m.points[0].x * owner->scale_;
            e.y = m.points[0].y * owner->scale_;
        }
        queue.push_back(std::move(e));
    }
    void BeginContact(b2Contact* c) override { record(c, CollisionEvent::Phase::Began); }
    void EndContact(b2Contact* c) override { record(c, CollisionEvent::Phase::Ended); }
    void PreSolve(b2Contact* c, const b2Manifold*) override { record(c, CollisionEvent::Phase::PreSolve); }
};

// ---------------------------------------------------------------- Body

Body::~Body() = default;

// Once the Box2D body is gone, the last known value is returned; y and rotation do the same.
double Body::x() const {
    return body_ ? raw(body_)->GetPosition().x * scale_ : lastX_;
}
double Body::y() const {
    return body_ ? raw(body_)->GetPosition().y * scale_ : lastY_;
}
double Body::rotation() const {
    return body_ ? raw(body_)->GetAngle() * kDeg : lastRot_;
}

// Moves the Box2D body and the display object together. Noting the new place in lastX_ and lastY_
// keeps syncIn from taking it for a move by hand.
void Body::setPosition(double x, double y) {
    if (!body_) return;
    raw(body_)->SetTransform(b2Vec2(static_cast<float>(x / scale_), static_cast<float>(y / scale_)),
                             raw(body_)->GetAngle());
    raw(body_)->SetAwake(true);
    if (auto o = object_.lock()) o->setPosition(x, y);
    lastX_ = x, lastY_ = y;
}

void Body::setRotation(double degrees) {
    if (!body_) return;
    raw(body_)->SetTransform(raw(body_)->GetPosition(), static_cast<float>(degrees / kDeg));
    if (auto o = object_.lock()) o->setRotation(degrees);
    lastRot_ = degrees;
}

void Body::setLinearVelocity(double vx, double vy) {
    if (body_)
        raw(body_)->SetLinearVelocity(
            b2Vec2(static_cast<float>(vx / scale_), static_cast<float>(vy / scale_)));
}
Point Body::linearVelocity() const {
    if (!body_) return {};
    const b2Vec2 v = raw(body_)->GetLinearVelocity();
    return {v.x * scale_, v.y * scale_};
}
void Body::setAngularVelocity(double dps) {
    if (body_) raw(body_)->SetAngularVelocity(static_cast<float>(dps / kDeg));
}
double Body::angularVelocity() const {
    return body_ ? raw(body_)->GetAngularVelocity() * kDeg : 0;
}
// The impulse is in kilograms times display units per second. At a scale of 30, an impulse of 60
// becomes 2; on a mass of 2 kg that is 1 m/s, or 30 units per second, the same as 60 / 2. The
// `true` wakes a sleeping body.
void Body::applyLinearImpulse(double ix, double iy) {
    if (body_)
        raw(body_)->ApplyLinearImpulseToCenter(
            b2Vec2(static_cast<float>(ix / scale_), static_cast<float>(iy / scale_)), true);
}
// (px, py) is a point in the world, not relative to the body; away from the centre of mass the
// impulse also adds spin.
void Body::applyLinearImpulse(double ix, double iy, double px, double py) {
    if (body_)
        raw(body_)->ApplyLinearImpulse(
            b2Vec2(static_cast<float>(ix / scale_), static_cast<float>(iy / scale_)),
            b2Vec2(static_cast<float>(px / scale_), static_cast<float>(py / scale_)), true);
}
void Body::applyForce(double fx, double fy) {
    if (body_)
        raw(body_)->ApplyForceToCenter(
            b2Vec2(static_cast<float>(fx / scale_), static_cast<float>(fy / scale_)), true);
}
double Body::mass() const {
    return body_ ? raw(body_)->GetMass() : 0;
}

void Body::setSensor(bool sensor) {
    if (!body_) return;
    for (b2Fixture* f = raw(body_)->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(sensor);
    raw(body_)->SetAwake(true);
}
// True only if no fixture is solid, so one solid shape among several sensors gives false.
bool Body::isSensor() const {
    if (!body_) return false;
    for (b2Fixture* f = raw(body_)->GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor()) return false;
    return true;
}
void Body::setGravityScale(double s) {
    if (body_) raw(body_)->SetGravityScale(static_cast<float>(s));
}
void Body::setAwake(bool awake) {
    if (body_) raw(body_)->SetAwake(awake);
}
bool Body::isAwake() const {
    return body_ && raw(body_)->IsAwake();
}
void Body::setFixedRotation(bool v) {
    if (body_) raw(body_)->SetFixedRotation(v);
}

// removed_ is set before the Box2D body is destroyed, so the events this causes already find the
// body marked. A second call does nothing.
void Body::remove() {
    if (removed_) return;
    removed_ = true;
    if (world_) world_->destroyBody(*this);
}

// ---------------------------------------------------------------- World

World::World() : World(runtime()) {}

World::World(Runtime& runtime) : impl_(std::make_shared<Impl>(this, runtime)) {}

// Bodies may outlive the world in the hands of their owners. Marking them removed and clearing
// their pointers makes later calls on them fall back to the stored values or do nothing. The task
// goes first, so no further frame reaches this world.
World::~World() {
    impl_->task.reset();
    for (auto& b : impl_->bodies) {
        b->removed_ = true;
        b->body_ = nullptr;
        b->world_ = nullptr;
    }
    impl_->queue.clear();
}

// Coordinates are divided by the scale, so zero and negative values are ignored.
void World::setScale(double unitsPerMetre) {
    if (unitsPerMetre > 0) scale_ = unitsPerMetre;
}

// Gravity is in metres per second squared and is not scaled. Sleeping bodies are not simulated, so
// they are woken to feel the change.
void World::setGravity(double gx, double gy) {
    impl_->world.SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

Point World::gravity() const {
    const b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void World::setStepRate(int s) {
    stepRate_ = s > 0 ? s : 60;
}

void World::setIterations(int velocity, int position) {
    impl_->velocityIterations = std::max(1, velocity);
    impl_->positionIterations = std::max(1, position);
}

// Clearing lastTime_ makes the first frame count as 0 s, so the time spent paused is not caught
// up. The task survives a pause and just returns early, so a restart finds it active and adds no
// second one.
void World::start() {
    lastTime_ = -1;
    running_ = true;
    if (impl_->task.active()) return;
    // The task belongs to the world (its Impl): it goes when the world goes.
    impl_->task = impl_->runtime.addEngineTask([impl = impl_.get()](Runtime& rt) {
        World& w = *impl->owner;
        if (!w.running_) return;
        const double now = rt.now();
        const double dt = w.lastTime_ < 0 ? 0 : std::max(0.0, now - w.lastTime_) / 1000.0;
        w.lastTime_ = now;
        w.update(dt);
    });
}

void World::pause() {
    running_ = false;
}

BodyPtr World::addBody(const DisplayPtr& object, const BodyDef& def) {
    if (!object) return nullptr;
    // An object has at most one live body: adding another replaces the old one.
    if (auto existing = bodyOf(object.get())) existing->remove();
    BodyPtr body(new Body());
    body->object_ = object;
    body->type_ = def.type;
    body->world_ = this;
    body->scale_ = scale_;

    b2BodyDef bd;
    bd.type = def.type == BodyType::Static      ? b2_staticBody
              : def.type == BodyType::Kinematic ? b2_kinematicBody
                                                : b2_dynamicBody;
    bd.position.Set(static_cast<float>(object->x() / scale_), static_cast<float>(object->y() / scale_));
    bd.angle = static_cast<float>(object->rotation() / kDeg);
    bd.fixedRotation = def.fixedRotation;
    bd.bullet = def.bullet;
    bd.linearDamping = static_cast<float>(def.linearDamping);
    bd.angularDamping = static_cast<float>(def.angularDamping);
    bd.gravityScale = static_cast<float>(def.gravityScale);
    // This pointer is how a contact finds its Body again. It stays valid because the body list
    // keeps the Body alive for longer than the Box2D body.
    bd.userData.pointer = reinterpret_cast<std::uintptr_t>(body.get());
    b2Body* b = impl_->world.CreateBody(&bd);
    body->body_ = b;

    std::vector<ShapeDef> shapes = def.shapes;
    if (shapes.empty()) shapes.push_back(ShapeDef::box());
    const auto m = [this](double v) { return static_cast<float>(v / scale_); };
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const ShapeDef& s = shapes[i];
        b2FixtureDef fd;
        fd.density = static_cast<float>(s.density);
        fd.friction = static_cast<float>(s.friction);
        fd.restitution = static_cast<float>(s.bounce);
        fd.isSensor = s.sensor;
        // The index counts skipped shapes too, so the number in an event is the shape's place in
        // def.shapes.
        fd.userData.pointer = i;
        b2PolygonShape poly;
        b2CircleShape circle;
        if (s.kind == ShapeDef::Kind::Circle) {
            circle.m_radius = m(s.radius > 0 ? s.radius : std::max(object->width(), object->height()) / 2);
            circle.m_p.Set(m(s.x), m(s.y));
            fd.shape = &circle;
        } else if (s.kind == ShapeDef::Kind::Polygon) {
            std::vector<b2Vec2> pts;
            for (const auto& p : s.vertices) pts.emplace_back(m(p.x), m(p.y));
            if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) {
                console::print(
                    "Physics: a polygon needs 3 to 8 vertices of a convex outline; the shape is skipped");
                continue;
            }
            poly.Set(pts.data(), static_cast<int>(pts.size()));
            fd.shape = &poly;
        } else {
            const double w = s.width > 0 ? s.width : object->width() * std::abs(object->xScale());
            const double h = s.height > 0 ? s.height : object->height() * std::abs(object->yScale());
            // SetAsBox takes half sizes. An object 60 wide with an xScale of 2 is 120 units; half
            // of that at a scale of 30 is 2 m. The minimum keeps an object without width or height
            // from making a degenerate polygon.
            poly.SetAsBox(std::max(m(w / 2), 0.001f), std::max(m(h / 2), 0.001f), b2Vec2(m(s.x), m(s.y)),
                          static_cast<float>(s.angle / kDeg));
            fd.shape = &poly;
        }
        // CreateFixture copies the shape, so `poly` and `circle` may go out of scope after it.
        b->CreateFixture(&fd);
    }
    // The starting values make the first syncIn see an unmoved object.
    body->lastX_ = object->x();
    body->lastY_ = object->y();
    body->lastRot_ = object->rotation();
    impl_->bodies.push_back(body);
    return body;
}

BodyPtr World::bodyOf(const DisplayObject* object) const {
    for (const auto& b : impl_->bodies)
        if (!b->removed_ && b->object() == object) return b;
    return nullptr;
}

std::size_t World::bodyCount() const {
    return static_cast<std::size_t>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                                  [](const BodyPtr& b) { return !b->removed_; }));
}

void World::destroyBody(Body& b) {
    // Box2D ends the body's open contacts inside this call, so their Ended events are queued here.
    // record can still share ownership because the list holds the Body.
    if (b.body_) impl_->world.DestroyBody(raw(b.body_));
    b.body_ = nullptr;
    b.world_ = nullptr;
    // The list entry goes at the next step, so a listener iterating bodies is never disturbed.
}

// Runs before Box2D steps, so that the step starts from where the game put its objects. Removing a
// body here only marks it; the list shrinks after the loop, which keeps the iteration valid.
void World::syncIn() {
    for (auto& b : impl_->bodies) {
        if (b->removed_) continue;
        auto o = b->object_.lock();
        if (!o || o->animationTargetGone()) {
            b->remove();  // the object left the scene: its body goes with it
            continue;
        }
        // The game moved the object by hand: the body follows.
        if (o->x() != b->lastX_ || o->y() != b->lastY_ || o->rotation() != b->lastRot_) {
            raw(b->body_)->SetTransform(
                b2Vec2(static_cast<float>(o->x() / scale_), static_cast<float>(o->y() / scale_)),
                static_cast<float>(o->rotation() / kDeg));
            raw(b->body_)->SetAwake(true);
            b->lastX_ = o->x(), b->lastY_ = o->y(), b->lastRot_ = o->rotation();
        }
    }
    std::erase_if(impl_->bodies, [](const BodyPtr& b) { return b->removed_; });
}

void World::syncOut() {
    for (auto& b : impl_->bodies) {
        if (b->removed_ || !b->body_) continue;
        const b2Body* rb = raw(b->body_);
        // Box2D does not move static bodies, so there is nothing to write back.
        if (rb->GetType() == b2_staticBody) continue;
        auto o = b->object_.lock();
        if (!o) continue;
        const b2Vec2 p = rb->GetPosition();
        const double x = p.x * scale_, y = p.y * scale_, rot = rb->GetAngle() * kDeg;
        o->setPosition(x, y);
        if (!rb->IsFixedRotation()) o->setRotation(rot);
        // Stores what the object reports, not what was written, so that the exact comparison in
        // syncIn still holds if the object adjusts a value.
        b->lastX_ = o->x(), b->lastY_ = o->y(), b->lastRot_ = o->rotation();
    }
}

// For each event the world's listeners come first, then those of body a, then those of body b.
// PreSolve events go to the bodies' preCollision listeners only. removed_ is read just before each
// body's turn, since an earlier listener may have removed it; Ended is delivered even then, so
// that each side can close what it began.
void World::deliver() {
    // Events of this step only; events caused by listeners (a removed body's last contacts) wait.
    std::vector<QueuedEvent> events;
    events.swap(impl_->queue);
    for (auto& q : events) {
        const bool pre = q.phase == CollisionEvent::Phase::PreSolve;
        CollisionEvent e{q.phase, q.a.get(), q.b.get(), q.ea, q.eb, q.x, q.y};
        if (!pre) impl_->runtime.guarded([&] { collision.emit(e); });
        if (!q.a->removed_ || q.phase == CollisionEvent::Phase::Ended) {
            CollisionEvent ea{q.phase, q.a.get(), q.b.get(), q.ea, q.eb, q.x, q.y};
            impl_->runtime.guarded([&] { (pre ? q.a->preCollision : q.a->collision).emit(ea); });
        }
        if (!q.b->removed_ || q.phase == CollisionEvent::Phase::Ended) {
            // The pair is swapped, so a body's listener finds itself first and the other body
            // second.
            CollisionEvent eb{q.phase, q.b.get(), q.a.get(), q.eb, q.ea, q.x, q.y};
            impl_->runtime.guarded([&] { (pre ? q.b->preCollision : q.b->collision).emit(eb); });
        }
    }
}

// The order matters: listeners run last and so see objects already at their new places.
void World::step() {
    syncIn();
    impl_->world.Step(1.0f / static_cast<float>(stepRate_), impl_->velocityIterations,
                      impl_->positionIterations);
    ++steps_;
    syncOut();
    deliver();
}

// Cuts frame time into equal steps and carries the remainder over, so the simulation does not
// depend on the frame rate. At 60 steps per second, a frame of 0.025 s runs one step and leaves
// about 0.0083 s for the next.
void World::update(double seconds) {
    if (seconds <= 0) return;
    const double h = 1.0 / stepRate_;
    accumulator_ += seconds * timeScale_;
    int n = 0;
    while (accumulator_ >= h - 1e-9) {
        accumulator_ -= h;
        // At most 8 steps run per call, but the loop uses up the rest of the time as well. Half a
        // second at 60 steps per second is 30 steps, of which 22 are dropped, so a slow frame does
        // not burden the next ones.
        if (n++ < 8) step();
    }
    // The tolerance above can leave a tiny negative remainder, and a negative timeScale_ a larger
    // one; neither is carried over.
    if (accumulator_ < 0) accumulator_ = 0;
}

}  // namespace engine::physics
