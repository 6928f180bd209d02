/*
 * Runs the stored changes in turn, so the last one wins.
 */
#include "settings/ShowOverrides.h"

namespace vistrel {

void ShowOverrides::applyTo(ShowSettings& settings) const
{
    for (const Change& change : changes_)
        change(settings);
}

} // namespace vistrel
