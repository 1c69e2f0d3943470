#include "chrome/Commands.h"

namespace
{
// Holds the manager until the framework shuts down: the manager listens to the
// desktop, so it must go before the framework does, not at process exit.
class CommandManagerHolder : private juce::DeletedAtShutdown
{
public:
    CommandManagerHolder() = default;
    ~CommandManagerHolder() override { clearSingletonInstance(); }

    juce::ApplicationCommandManager manager;

    JUCE_DECLARE_SINGLETON(CommandManagerHolder, false)
};

JUCE_IMPLEMENT_SINGLETON(CommandManagerHolder)
} // namespace

juce::ApplicationCommandManager* get_command_manager()
{
    // Made first, the desktop is deleted after the manager at shutdown.
    juce::Desktop::getInstance();
    return &CommandManagerHolder::getInstance()->manager;
}
