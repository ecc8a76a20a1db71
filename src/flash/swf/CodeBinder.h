// Binds the classes of a movie's code into an application domain: the native class of that name
// from the library the code block names, or else an art class on the declared base.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "flash/swf/ArtClass.h"
#include "flash/swf/MovieDefinition.h"
#include "flash/system/ApplicationDomain.h"

namespace flash::swf {

class CodeBinder {
public:
    struct Result {
        std::vector<std::shared_ptr<ClassInfo>> defined;  // newly in the domain, in binding order
        std::vector<std::u16string> kept;                 // names the domain held already (first class stays)
    };

    // All or nothing: a class whose base cannot be found is a ReferenceError and nothing is defined.
    static Result bind(const MovieDefinition& movie, system::ApplicationDomain& domain,
                       std::shared_ptr<const ArtProvider> art);
};

}  // namespace flash::swf
