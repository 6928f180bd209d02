#include "config/ConfigMode.h"

#include "config/ConfigEnvironment.h"
#include "config/TSetForm.h"
#include "config/TSetupForm.h"
#include "platform/ui/Application.h"

namespace vistrel {

int runConfiguration(Application& application)
{
    const ConfigEnvironment environment = ConfigEnvironment::forThisProgram();
    TSetForm viewer(environment);
    // Created hidden after the viewer; it lives as long as the viewer does.
    auto* setup = new TSetupForm(environment, &viewer);
    viewer.setSetupForm(setup);
    viewer.show();
    return application.run(viewer);
}

int runSettingsDialog(Application&)
{
    TSetupForm setup(ConfigEnvironment::forThisProgram());
    setup.exec();
    return 0;
}

} // namespace vistrel
