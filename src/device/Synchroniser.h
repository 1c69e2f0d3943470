#pragma once

#include "device/Clock.h"
#include "device/MIDI.h"
#include "device/ReplyTimes.h"
#include "device/SettingLedger.h"
#include "device/SyncListener.h"
#include "model/Model.h"
#include "model/SyncState.h"

#include <array>
#include <deque>
#include <optional>

// Keeps the model and the connected controller verifiably in step. It knows for
// each setting whether the controller confirmed it (SyncState), reads every
// setting when the link comes up and asks again, one at a time, for those that
// did not answer; it reads back each control a quiet time after the user's last
// edit of it, and sends the whole model, one confirmed setting at a time.
//
// Messages to the controller go one at a time, each after the previous one's
// reply or timeout, spaced by a gap that grows whenever a reply goes missing so
// that a slow controller is not flooded. Runs on the message thread.
class Synchroniser
{
public:
    // Quiet time after the last edit of a setting before it is read back.
    static constexpr double READ_BACK_MS = 250.0;
    // Times a setting is asked for (or sent) one at a time before it is given up.
    static constexpr int ATTEMPTS = 3;

    Synchroniser(MIDI& link, Model& model, SyncListener& listener, Clock& clock);
    ~Synchroniser();

    // The ports are open, the handshake is on its way and the queries for every
    // setting follow it: the connect pass begins. Settings the user changed while
    // the link was down will keep the user's values.
    void on_connecting();
    // The controller answered the handshake: the replies are awaited, and those
    // that do not come are asked for again.
    void on_connected();
    // The link is down: work in progress stops, every change of the user's that
    // the controller has not confirmed stays marked as not on it, edits from now
    // are kept as not on the controller, and nothing counts as confirmed any more:
    // what the controller held is forgotten.
    void on_disconnected();
    // The controller was asked for every setting after reloading them or
    // returning to its factory settings: reads them all, its values winning. For
    // a compare pass the model keeps its values: a setting the controller holds
    // otherwise ends as not on the controller.
    void read_all(SyncPass pass);
    // The user took back the controller's values while they were read (an undo
    // of Load from ZELTA or Restore to Factory): the read ends cut short, a
    // read-back of the user's edits goes on, and each setting not read yet goes
    // to the controller with the model's value, as an edit of the user's (the
    // controller has new values, the model the user's). Nothing when no such
    // read runs.
    void take_back_read();
    // Copies into the given model the controller's settings as last reported;
    // the settings it has not reported stay as they are there.
    void controller_settings(Model& into) const;
    // Sends every setting of the model, each confirmed by read-back.
    void send_all();
    // Ends a running send pass, reporting every setting it did not get
    // confirmed (the model is about to be replaced, or read from the controller).
    void end_send();
    // Sends these settings of the model the same way, as a send pass whose
    // progress counts the others as done.
    void send_settings(const std::vector<SettingId>& ids);

    // A record of the model changed: its settings go to a connected controller
    // (a report of the controller's own is echoed back to it), and a change that
    // is not such a report is the user's edit, read back later.
    void on_model_change(SettingId id);
    // Whether the change reported now is the controller's report being copied
    // into the model rather than the user's edit.
    bool applying_reply() const { return is_applying; }
    // Whether that report replaces a value the user brought in before the first
    // connection of the run (the first connection's settings win, but what they
    // replace is told, and can be taken back).
    bool replacing_users() const { return is_replacing; }
    // Whether no connection of this run has read the controller's settings to
    // the end yet: the next one makes the controller's settings win over the
    // values the model held before the first connection began (a first
    // connection cut short goes on with the next one).
    bool first_connection() const { return !been_connected; }
    // The user changed the setting (the change already went to the controller
    // when connected; when not, it is marked as not on the controller).
    void on_edit(SettingId id);
    // The model was replaced as a whole (a file was opened): settings that differ
    // from what the controller last reported (all, when none has reported) are
    // not on it. A send, a comparing
    // read and a check of the memory under way end cut short.
    void on_model_replaced();

    // The controller's reports. Each goes into the model, unless it would undo a
    // change of the user's that is not confirmed yet.
    void on_reply(int index, const MIDIAnalog& settings);
    void on_reply(int index, const MIDIDigital& settings);
    void on_reply(int index, const MIDILED& settings);

    // Sends the model's settings for one control, when connected.
    void send(SettingId id);

    // Messages the controller does not answer (a commit, a reload) keep the pace
    // too: when the last message went out and the pause learnt to leave after
    // it, in milliseconds of the clock.
    double last_message_at() const { return last_sent; }
    double pause() const { return gap; }
    // The widest the pause has grown since the link came up.
    double widest_pause() const { return widest_gap; }
    // Such a message went out now.
    void sent_unanswered();
    // A command went out that changes what the controller holds (a reload from
    // its memory, its factory settings): every answer to a question asked before
    // it tells what the controller held then.
    void controller_changed();
    // Such a message was found lost: the pause widens as after a missing reply.
    void widen_pause() { slow_down(); }

    const SyncState& states() const { return sync; }
    SettingSync state(SettingId id) const { return sync.get(id); }
    SyncPass pass() const { return running; }
    // How far the running pass has got, out of SettingId::COUNT.
    int done() const;
    // How long a reply is waited for now, learnt from the recent replies.
    double reply_timeout() const { return times.timeout(); }

private:
    enum class Purpose
    {
        READ,   // ask for a setting not read yet
        VERIFY, // ask for a setting the user changed and compare; sent again first
                // when an asking before found another value
        SEND    // send the model's setting, then ask for it and compare
    };

    struct Item
    {
        SettingId id;
        Purpose purpose = Purpose::READ;
        int attempt = 0;
    };

    struct Image
    {
        std::array<MIDIAnalog, Model::ANALOG_COUNT> analogs{};
        std::array<MIDIDigital, Model::DIGITAL_COUNT> digitals{};
        std::array<MIDILED, Model::LED_COUNT> leds{};
        std::array<bool, SettingId::COUNT> known{};
    };

    // The controller holds this, and the model the user's value since the question.
    template<typename Settings>
    void compare_only(SettingId id, const Settings& settings);
    // Whether the connect pass replaces this setting's value with the controller's:
    // the first connection's, for a value the user has not changed since it began.
    bool forced_for(SettingId id) const;
    // Every setting still to be read or sent by the pass is given up at once:
    // the controller answers no query.
    void give_up_rest();
    // Takes a report the setting's questions let count.
    template<typename Settings>
    void on_report(SettingId id, const Settings& settings, Settings& kept);
    template<typename Settings>
    void take_reply(SettingId id, const Settings& settings);
    // Learns from the reply for this setting how long the controller takes.
    void time_reply(SettingId id, double now);
    // Copies the report into the model, or keeps it aside for an unsent change.
    template<typename Settings>
    void read_value(SettingId id, const Settings& settings);
    template<typename Settings>
    void compare(const Item& item, const Settings& settings);
    template<typename Settings>
    void unasked(SettingId id, const Settings& settings);

    bool matches_image(SettingId id) const;
    int unread_count() const;
    // The setting was not read or confirmed: a value of the user's stays marked
    // as not on the controller, any other is unknown.
    void not_answered(SettingId id);
    void start_read(SyncPass pass, bool force);
    void reset_read(SyncPass pass, bool force);
    void stop_work();
    void remove_items(SettingId id);
    bool has_item(SettingId id) const;
    void query(SettingId id);
    void time_out();
    // Widens the pause between paced messages after a message went missing.
    void slow_down();
    void step();
    bool advance(double now);
    void finish_pass(bool cut_short);
    void set_state(SettingId id, SettingSync state);
    // Tells the listener when a setting's state changed since it last heard.
    void report_states();
    void on_tick();

    MIDI& link;
    Model& model;
    SyncListener& listener;
    SyncState sync;
    Image image;
    ReplyTimes times;

    SyncPass running = SyncPass::NONE;
    bool forced = false;
    bool burst = false;
    bool awaiting_link = false; // a connect pass waiting for the handshake's answer
    double last_reply = 0.0;
    double burst_at = 0.0; // when the queries sent all at once went out
    int sent_done = 0;
    int reported_done = -1;
    std::vector<SettingId> send_failures;
    // Settings the running reading pass asked for and got no answer.
    std::vector<SettingId> read_failures;
    // The first connection's record, kept until its read ends whole (a first
    // connection cut short goes on with the next one): the count of the user's
    // changes of each setting when it began, and the settings whose values of the
    // user's it replaced.
    bool first_started = false;
    std::array<std::uint32_t, SettingId::COUNT> first_versions{};
    std::vector<SettingId> replaced;
    // Settings replies heard by the running pass, and when it began.
    int pass_replies = 0;
    double pass_started = 0.0;
    // Settings still to be read by the running reading pass. A comparing read
    // keeps the settings' states (the marks stay while it reads).
    std::array<bool, SettingId::COUNT> unread{};
    // Settings whose value in the model is the user's and not confirmed by the
    // controller: an edit, or a configuration opened. Whatever a pass does, they
    // never end up unmarked unless the controller confirmed them or the user
    // asked for the controller's values.
    std::array<bool, SettingId::COUNT> users{};

    std::deque<Item> queue;
    std::optional<Item> current;
    bool asked = false; // the current item's query is out
    double deadline = 0.0;
    double query_at = 0.0; // when a sent setting's query goes out
    double last_sent = -1.0e9;
    double gap = 0.0;
    double widest_gap = 0.0;
    std::array<double, SettingId::COUNT> read_back_due{};
    // When the first and the last of a setting's queries sent one at a time went
    // out, while none of them has been answered (0: none out).
    struct Asked
    {
        double first = 0.0;
        double last = 0.0;
    };
    std::array<Asked, SettingId::COUNT> unanswered{};
    // What was asked and sent for each setting, and what its replies are worth.
    SettingLedger ledger;

    double connecting_at = -1.0;
    bool been_connected = false;
    bool is_applying = false;
    bool is_replacing = false;
    bool state_changed = false;
    bool in_step = false;

    Clock& clock;
    // Last: it goes first, before anything its calls use.
    std::unique_ptr<Clock::Timer> timer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Synchroniser)
};
