#pragma once
// 2D physics (Box2D 2.4) tied to display objects.
//
// A World steps at a fixed rate (60 steps a second of engine time, scaled by the time scale) from a
// frame task once started; after every step it moves each body's display object (position in the
// object's parent space, rotation in degrees) and then delivers the collision events of that step on
// the loop, never from inside Box2D, so a listener may remove bodies, change gravity or sensors.
//
// Units: positions in content units of the objects' parent, velocities in units per second. The
// scale (units per metre, 30 unless set) converts them to Box2D's metres; gravity is given in metres
// per second squared with y pointing down the screen (the default (0, 9.8) falls down). Moving a
// body's display object by hand (setPosition, setRotation) moves the body there before the next step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display.hpp"
#include "engine/runtime.hpp"
#include "engine/signal.hpp"

namespace engine::physics {

enum class BodyType { Static, Dynamic, Kinematic };

// One shape of a body, in the body's space (units; the body's origin is its display object's position).
struct ShapeDef {
    enum class Kind { Box, Circle, Polygon };
    Kind kind = Kind::Box;
    double width = 0, height = 0;  // box; 0: the display object's size
    double radius = 0;             // circle
    double x = 0, y = 0;           // offset of the box's or circle's centre
    double angle = 0;              // box rotation, degrees clockwise
    std::vector<Point> vertices;   // polygon: up to 8, convex
    double density = 1, friction = 0.3, bounce = 0;
    bool sensor = false;

    static ShapeDef box(double w = 0, double h = 0) { return ShapeDef{}.withSize(w, h); }
    static ShapeDef circle(double r) {
        ShapeDef s;
        s.kind = Kind::Circle;
        s.radius = r;
        return s;
    }
    static ShapeDef polygon(std::vector<Point> v) {
        ShapeDef s;
        s.kind = Kind::Polygon;
        s.vertices = std::move(v);
        return s;
    }
    ShapeDef withSize(double w, double h) const {
        ShapeDef s = *this;
        s.width = w, s.height = h;
        return s;
    }
    ShapeDef material(double d, double f, double b) const {
        ShapeDef s = *this;
        s.density = d, s.friction = f, s.bounce = b;
        return s;
    }
    ShapeDef asSensor(bool v = true) const {
        ShapeDef s = *this;
        s.sensor = v;
        return s;
    }
};

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    std::vector<ShapeDef> shapes;  // none: one box of the display object's size
    bool fixedRotation = false;
    bool bullet = false;
    double linearDamping = 0, angularDamping = 0;
    double gravityScale = 1;
};

class Body;
class World;
using BodyPtr = std::shared_ptr<Body>;

struct CollisionEvent {
    enum class Phase { Began, Ended, PreSolve };
    Phase phase = Phase::Began;
    Body* self = nullptr;  // the body whose listener is called (body A for the world's listener)
    Body* other = nullptr;
    int selfElement = 0, otherElement = 0;  // index of the shape in each body's definition
    double x = 0, y = 0;                    // a contact point in units (0, 0 when Box2D gives none)
};

class Body : public std::enable_shared_from_this<Body> {
  public:
    ~Body();
    DisplayObject* object() const { return object_.lock().get(); }
    BodyType type() const { return type_; }

    double x() const;
    double y() const;
    double rotation() const;  // degrees clockwise
    // Moves the body (and its object) at once; velocity is kept.
    void setPosition(double x, double y);
    void setRotation(double degrees);

    // Units per second.
    void setLinearVelocity(double vx, double vy);
    Point linearVelocity() const;
    void setAngularVelocity(double degreesPerSecond);
    double angularVelocity() const;
    // Impulse in unit-kilograms per second at a point (units, world space; the centre when omitted).
    void applyLinearImpulse(double ix, double iy);
    void applyLinearImpulse(double ix, double iy, double px, double py);
    void applyForce(double fx, double fy);
    double mass() const;

    void setSensor(bool sensor);  // every shape of the body
    bool isSensor() const;
    void setGravityScale(double s);
    void setAwake(bool awake);
    bool isAwake() const;
    void setFixedRotation(bool v);

    // Destroys the body (its display object stays). Safe inside a collision listener.
    void remove();
    bool isRemoved() const { return removed_; }

    // Collision events of this body with any other.
    Signal<CollisionEvent&> collision;
    // Pre-collision events (contact about to be solved), only reported while this has listeners.
    Signal<CollisionEvent&> preCollision;

  private:
    friend class World;
    struct Impl;
    Body() = default;
    std::weak_ptr<DisplayObject> object_;
    BodyType type_ = BodyType::Dynamic;
    void* body_ = nullptr;  // b2Body*
    World* world_ = nullptr;
    double scale_ = 30;
    double lastX_ = 0, lastY_ = 0, lastRot_ = 0;  // what the world last wrote into the object
    bool removed_ = false;
};

class World {
  public:
    World();  // stepped by the process's runtime (engine::runtime())
    // A world stepped by the frames of `runtime` (an engine task while it runs), on its clock.
    explicit World(Runtime& runtime);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Units per metre (set before adding bodies).
    void setScale(double unitsPerMetre);
    double scale() const { return scale_; }
    // Metres per second squared, y down.
    void setGravity(double gx, double gy);
    Point gravity() const;
    // Fixed steps per second of (scaled) engine time.
    void setStepRate(int stepsPerSecond);
    void setTimeScale(double s) { timeScale_ = s > 0 ? s : 0; }
    double timeScale() const { return timeScale_; }
    void setIterations(int velocity, int position);

    // Starts stepping from the runtime's frames; pause keeps every body where it is; start resumes.
    void start();
    void pause();
    bool isRunning() const { return running_; }

    // Adds a body at the display object's position and rotation; nullptr without an object.
    BodyPtr addBody(const DisplayPtr& object, const BodyDef& def = {});
    BodyPtr bodyOf(const DisplayObject* object) const;
    std::size_t bodyCount() const;

    // Advances by `seconds` of engine time in fixed steps (the frame task calls this with the frame's
    // time; tests may call it directly). Steps beyond 8 in one call are dropped.
    void update(double seconds);
    // One fixed step of 1 / stepRate seconds (not scaled), then the object moves and the events.
    void step();
    std::uint64_t stepCount() const { return steps_; }

    // Every collision event, once per contact (self = body A).
    Signal<CollisionEvent&> collision;

  private:
    friend class Body;
    struct Impl;
    void syncIn();
    void syncOut();
    void deliver();
    void destroyBody(Body& b);

    std::shared_ptr<Impl> impl_;
    double scale_ = 30;
    double timeScale_ = 1;
    int stepRate_ = 60;
    double accumulator_ = 0;
    double lastTime_ = -1;
    bool running_ = false;
    std::uint64_t steps_ = 0;
};

}  // namespace engine::physics
