// Lineage B's client progress: the client has no template progress and no step, so the total is
// always the "totalPro" band.
#pragma once
#include "preloader/ClientProgress.h"

namespace preloader {

class TotalProgress : public ClientProgress {
public:
    Total read(flash::Object&) const override { return {Total::Kind::Band, 0}; }
};

}  // namespace preloader
