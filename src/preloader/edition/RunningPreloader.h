// The preloader that runs in this process: its edition, and the start that resets every preloader static.
#pragma once
#include "edition/Edition.h"

namespace edition {

class RunningPreloader {
public:
    // A new preloader starts: what the run before it made goes (PreloaderRun), every registered
    // static goes back to its default, then `edition` becomes the one that the preloader's
    // classes consult.
    static void start(const Edition& edition);
    // The running preloader ends (its movie unloaded): its run's pieces go and every static is
    // back at its default; the edition stays the one consulted.
    static void stop();
    // The edition of the running preloader; the base edition before any start.
    static const Edition& edition();
};

// Short form for the classes that consult the profile: `edition::current().framework.x`.
inline const Edition& current() {
    return RunningPreloader::edition();
}

// The framework part of the running edition's profile.
inline const FrameworkProfile& framework() {
    return current().framework;
}

// The other subsystems' parts of the running edition's profile.
inline const LoaderProfile& loader() {
    return current().loader;
}
inline const ControlsProfile& controls() {
    return current().controls;
}
inline const TextProfile& texts() {
    return current().texts;
}
inline const LoadingProfile& loading() {
    return current().loading;
}
inline const LauncherProfile& launcher() {
    return current().launcher;
}
inline const RegisterProfile& registration() {
    return current().registration;
}
inline bool lineageA() {
    return current().lineage == Lineage::A;
}

}  // namespace edition
