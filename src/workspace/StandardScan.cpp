/*
 * Assembles the function tables that the scan and the technical refresh call through, binding each
 * slot to its implementation. Both tables share the same two vision adapters, so a photo is
 * inspected and its group eyes are refined by the same code on either path.
 */
#include "workspace/StandardScan.h"

#include "analysis/GroupEyes.h"
#include "analysis/Inspect.h"
#include "grouping/PortraitGrouping.h"
#include "library/ProjectLibrary.h"
#include "platform/vision/Objects.h"
#include "platform/vision/OnDeviceVision.h"
#include "scan/Enumerate.h"
#include "scan/Read.h"
#include "selection/Group.h"
#include "selection/Propose.h"

#include <future>

namespace {

const OnDeviceVision &vision()
{
    // A function-local static is built on first call, once even when several threads arrive
    // together; afterwards all share the one instance.
    static const OnDeviceVision instance;
    return instance;
}

void inspectPicture(const QImage &picture, ShootingType type, const ImageProperties &properties, Photo &photo)
{
    Intake::inspect(picture, type, properties, photo, vision());
}

void refineEyes(Photo &photo, const QString &file)
{
    Intake::refineGroupEyes(photo, file);
}

} // namespace

Intake::ScanEnvironment standardScanEnvironment()
{
    Intake::ScanEnvironment environment;
    environment.services.enumerate = &Intake::enumerate;
    environment.services.importProjects = &ProjectLibrary::importProjects;
    environment.services.group = &Selection::group;
    environment.services.suggest = [](const WeddingJob &job, const std::function<bool()> &cancelled) {
        return PortraitGrouping::suggest(job, cancelled);
    };
    environment.services.propose = &Selection::propose;
    environment.prepare = [] {
        // The object detector, asked about nearly every photo, loads beside the face models (or after
        // them, should no thread be free: preparing must not throw).
        auto objects = std::async(std::launch::async | std::launch::deferred, [] { Objects::checkModel(); });
        FaceLandmarks::prepare();
        // Also runs the check here if it was deferred. `wait` leaves an exception from it in the
        // future, where `get` would throw it out of `prepare`.
        objects.wait();
    };

    Intake::ReadVision readVision;
    readVision.inspect = inspectPicture;
    readVision.refineGroupEyes = refineEyes;
    // `readVision` is captured by value because the lambda outlives this function.
    environment.read = [readVision](const InputPhoto &input, const QString &root, const QString &previews,
                           int index, ShootingType type, bool refine) {
        return Intake::read(input, root, previews, index, type, refine, readVision);
    };
    return environment;
}

Intake::RefreshVision standardRefreshVision()
{
    Intake::RefreshVision refresh;
    refresh.inspect = inspectPicture;
    // The refresh gets the test for needing group eyes as a slot of its own, while the scan's read
    // is told through its `refine` argument.
    refresh.needsGroupEyes = &Intake::needsGroupEyes;
    refresh.refineGroupEyes = refineEyes;
    return refresh;
}
