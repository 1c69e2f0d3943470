// A long day of use, compressed: the program's window on virtual ports with the
// emulated controller, driven through 1,000 rounds of connecting, 100 edits typed
// into the editors' fields, saving the configuration to a file and opening it
// again, and disconnecting: 1,000 connects and disconnects, 100,000 edits and
// 1,000 saves and opens in all. Prints the resident memory after the warm-up
// rounds, then every 100 rounds, and a verdict: memory must not grow after the
// warm-up. The program is the editor's own application object; it needs a
// display (bench/long-day.sh runs it under a virtual one).
//
//     long_day_bench [ROUNDS]        (default 1000, at least 20)

#include "BenchSupport.h"
#include "UiTestSupport.h"
#include "VirtualController.h"

#include "app/FileDialog.h"
#include "app/ZELTAApp.h"
#include "device/VirtualMIDIPorts.h"
#include "views/AnalogEditor.h"
#include "views/DigitalEditor.h"

#include <fstream>
#include <iostream>
#include <unistd.h>

namespace
{
constexpr int WARM_UP_ROUNDS = 20;
constexpr int EDITS_PER_ROUND = 100;
// Growth from the warm-up to the end that still counts as none: the allocator's
// pools and the framework's caches move by a few pages either way.
constexpr double TOLERANCE_MIB = 1.0;

double resident_mib()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return (double)resident * (double)sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

// Answers every file chooser with the same file, as a user saving and opening
// one configuration all day would.
class SameFile : public FileDialog
{
public:
    explicit SameFile(juce::File f) : file(std::move(f)) {}
    juce::File choose_to_open(const juce::String&, const juce::File&, const juce::String&) override
    {
        return file;
    }
    juce::File choose_to_save(const juce::String&, const juce::File&, const juce::String&) override
    {
        return file;
    }
    bool confirm_replace(const juce::File&) override { return true; }

private:
    juce::File file;
};

// Runs the message loop until the condition holds; false after a generous minute.
template<typename Condition>
bool run_until(Condition condition)
{
    return bench_support::run_until(condition, 60000);
}

// Runs the message loop until every message posted so far has been delivered.
void deliver_pending_messages()
{
    auto delivered = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([delivered] { *delivered = true; });
    run_until([delivered] { return *delivered; });
}

class Day
{
public:
    Day(MainWindow& main_window, VirtualMIDIPorts& ports) : window(main_window), controller(ports, "ZELTA")
    {
        main().file_commands().set_dialog(std::make_unique<SameFile>(file.getFile()));
    }

    // One round; false, with what failed on the error stream, when a step did not take.
    bool round(int n)
    {
        // The last setting the editor asks for differs from the model's each round:
        // once the model holds it, every reply has arrived.
        const auto marker = (juce::uint8)(n % 100 + 1);
        controller.set_current(ControllerEmulator::LED, Model::LED_COUNT - 1, {0, 0x02, marker, 0, 0});
        controller.clear_received();
        main().connection_prompt().on_midi_connect(0, 0);
        if (!run_until(
                [&]
                {
                    return main().editor_session().link().state() == CONNECTED &&
                           main().editor_session().configuration().led(Model::LED_COUNT - 1)->number() ==
                               marker;
                }))
            return fail("connect", n);
        for (int i = 0; i < EDITS_PER_ROUND; ++i)
            if (!edit(n * EDITS_PER_ROUND + i))
                return fail("edit", n);

        const auto before = main().editor_session().configuration().write();
        main().file_commands().save(true);
        if (file.getFile().loadFileAsString() != before)
            return fail("save", n);
        main().editor_session().configuration().analog(0)->set_number(
            (main().editor_session().configuration().analog(0)->number() + 1) % 128);
        main().file_commands().open();
        if (main().editor_session().configuration().write() != before)
            return fail("open", n);

        main().connection_prompt().disconnect();
        if (!run_until(
                [this]
                {
                    return main().editor_session().link().state() == DISCONNECTED &&
                           main().connection_prompt().dialog()->isVisible();
                }))
            return fail("disconnect", n);
        return true;
    }

private:
    MainComponent& main() { return *window.main_component(); }

    // Selects a control as a click on the picture does and types a new value into
    // one of its editor's fields; done when the record holds it.
    bool edit(int k)
    {
        auto& panel = *main().control_panel();
        const bool button = k % 3 == 2;
        const int id = (k / 3) % (button ? Model::DIGITAL_COUNT : Model::ANALOG_COUNT);
        const int value = k % 100 + 1;
        ModelRecord* record = nullptr;
        juce::TextEditor* field = nullptr;
        if (button)
        {
            main().panel_view()->select_digital(id);
            record = main().editor_session().configuration().digital(id);
            field = ui_test::find<juce::TextEditor>(*panel.digital_editor(), "NUMBER");
        }
        else
        {
            main().panel_view()->select_analog(id);
            record = main().editor_session().configuration().analog(id);
            field = ui_test::find<juce::TextEditor>(*panel.analog_editor(), "INDEX");
        }
        if (field == nullptr)
            return false;
        if (record->number() == value)
            return true;
        // Selecting fills the fields, and each field echoes its new text once more,
        // later: typing before that would be undone by it, as a person never types
        // that fast.
        deliver_pending_messages();
        field->selectAll();
        field->insertTextAtCaret(juce::String(value));
        if (run_until([&] { return record->number() == value; }))
            return true;
        std::cerr << (button ? "button " : "analog control ") << id << ": typed " << value
                  << ", the field shows " << field->getText() << ", the record holds " << record->number()
                  << "\n";
        return false;
    }

    static bool fail(const char* step, int n)
    {
        std::cerr << "round " << n << ": the " << step << " did not take\n";
        return false;
    }

    MainWindow& window;
    VirtualController controller;
    juce::TemporaryFile file{".zelta"};
};

// The ports the application's editor and the emulator share; made before the
// application object, which needs them.
std::shared_ptr<VirtualMIDIPorts> day_ports()
{
    static const auto ports = std::make_shared<VirtualMIDIPorts>();
    return ports;
}

// Runs the day once the window is up, prints the memory along the way, and quits
// with status 1 when a step failed or the memory grew.
int live(Day& day, int rounds)
{
    std::cout << "resident memory at start: " << resident_mib() << " MiB" << std::endl;
    double warm = 0.0;
    double highest = 0.0;
    for (int n = 1; n <= rounds; ++n)
    {
        if (!day.round(n))
            return 1;
        const auto now = resident_mib();
        if (n == WARM_UP_ROUNDS)
        {
            warm = highest = now;
            std::cout << "after " << n << " warm-up rounds: " << now << " MiB" << std::endl;
        }
        if (n > WARM_UP_ROUNDS)
            highest = juce::jmax(highest, now);
        if (n % 100 == 0)
            std::cout << "after " << n << " rounds (" << n * EDITS_PER_ROUND << " edits): " << now << " MiB"
                      << std::endl;
    }
    const auto growth = resident_mib() - warm;
    std::cout << "growth after the warm-up: " << growth << " MiB at the end, highest " << highest - warm
              << " MiB" << std::endl;
    const bool steady = growth <= TOLERANCE_MIB;
    std::cout << "verdict: " << (steady ? "PASS" : "FAIL") << " (memory "
              << (steady ? "does not grow" : "grows") << " after the warm-up)" << std::endl;
    return steady ? 0 : 1;
}

class LongDay : public ZELTAApp
{
public:
    LongDay() : ZELTAApp(day_ports()) {}

    // The day runs here, before the application's message loop starts, from nested
    // loops of its own. Run from a message inside the loop, it would leave the
    // framework's Linux loop waiting for ever after quit(): the nested loops share
    // the outer one's list of ready callbacks, and an empty list there makes it
    // sleep without looking at the quit message.
    void initialise(const juce::String& command_line) override
    {
        ZELTAApp::initialise(command_line);
        const int asked = command_line.getIntValue();
        const int rounds = asked > 0 ? juce::jmax(WARM_UP_ROUNDS, asked) : 1000;
        {
            Day day(*main_window(), *day_ports());
            setApplicationReturnValue(live(day, rounds));
        }
        quit();
    }
};
} // namespace

START_JUCE_APPLICATION(LongDay)
