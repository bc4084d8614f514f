#include "engine/site/site.h"

namespace sp::site {

const char* reasonKey(Reason reason) {
    switch (reason) {
    case Reason::None:
        return "";
    case Reason::NoRock:
        return "norock";
    case Reason::Rc:
        return "rc";
    case Reason::Layers:
        return "layers";
    case Reason::Unreachable:
        return "unreachable";
    case Reason::Hole:
        return "hole";
    }
    return "";
}

} // namespace sp::site
