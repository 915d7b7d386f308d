// Controller encryption and managed self-encrypting drives. Neither is set up, which every status says with zeros.
#include "handlers.h"

namespace sim {

Reply SenseEncryption(Controller& controller, const Command& command)
{
    const bool supported = controller.settings.features.get(wire::SENSE_FEATURE::encryption) ||
                           controller.settings.identify.get(wire::IDENTIFY_CONTROLLER::encryption);
    return supported ? Reply(Bytes(command.length)) : Refuse();
}

Reply SenseManagedSed(Controller& controller, const Command& command)
{
    const bool supported = controller.settings.features.get(wire::SENSE_FEATURE::sed_encryption) != 0;
    return supported ? Reply(Bytes(command.length)) : Refuse();
}

}  // namespace sim
