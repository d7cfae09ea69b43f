#pragma once

namespace zv {

// Player input that comes from somewhere other than the devices: a scripted player that
// presses the pointer and the keys as a person would. Both drivers ask the installed
// source once per frame in their input pass, after the device events and before
// Input::BeginFrame, so what it queues (Input::QueuePointer, Input::QueueKey) is that
// frame's input like any other and goes through the interceptor and the interface.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Queues this frame's input. The interface is as the last frame left it.
    virtual void Feed() = 0;

    // The source the drivers ask, or none (nullptr). Not owned: the caller keeps it alive
    // while it is installed; MainLoop::Reset removes it.
    static void Install(InputSource* source);
    static InputSource* Installed();
    // Drivers: lets the installed source queue its input.
    static void FeedInstalled();
};

} // namespace zv
