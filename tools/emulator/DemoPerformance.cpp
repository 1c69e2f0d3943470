#include "DemoPerformance.h"

#include <algorithm>

namespace
{
// The emulator's indices of the controls played.
constexpr int KNOB_1 = 3;
constexpr int KNOB_6 = 5;
constexpr int SLIDER_1 = 0;
constexpr int CROSS_FADER = 34;

using Move = DemoPerformance::Move;

// A control moved from one position to another in even steps, 100 ms apart.
void sweep(std::vector<Move>& moves, double from_ms, int index, int from, int to, int steps)
{
    for (int i = 0; i <= steps; ++i)
        moves.push_back({from_ms + 100.0 * i, Move::TURN, index, from + (to - from) * i / steps});
}

void press(std::vector<Move>& moves, double at_ms, int button, double held_ms)
{
    moves.push_back({at_ms, Move::PUSH, button});
    moves.push_back({at_ms + held_ms, Move::LET_GO, button});
}

std::vector<Move> make_script()
{
    std::vector<Move> moves;
    sweep(moves, 0.0, KNOB_1, 0, 127, 16);
    sweep(moves, 2000.0, SLIDER_1, 0, 127, 10);
    sweep(moves, 3100.0, SLIDER_1, 127, 40, 7);
    for (int button = 0; button < 4; ++button)
        press(moves, 4000.0 + 500.0 * button, button, 300.0);
    sweep(moves, 6200.0, KNOB_6, 127, 0, 14);
    sweep(moves, 7800.0, CROSS_FADER, 0, 127, 14);
    press(moves, 9400.0, 4, 400.0);
    std::stable_sort(moves.begin(), moves.end(),
                     [](const Move& a, const Move& b) { return a.at_ms < b.at_ms; });
    return moves;
}
} // namespace

DemoPerformance::DemoPerformance(ControllerEmulator& controller, Clock& time)
    : emulator(controller), clock(time), timer(time.timer([this] { on_tick(); }))
{
}

DemoPerformance::~DemoPerformance()
{
    timer->stop();
}

const std::vector<DemoPerformance::Move>& DemoPerformance::script()
{
    static const std::vector<Move> moves = make_script();
    return moves;
}

void DemoPerformance::start()
{
    started = clock.now();
    next = 0;
    timer->start(TICK_MS);
    // The first move is due at once.
    on_tick();
}

void DemoPerformance::stop()
{
    timer->stop();
    next = script().size();
}

void DemoPerformance::on_tick()
{
    const auto& moves = script();
    const double elapsed = clock.now() - started;
    while (next < moves.size() && moves[next].at_ms <= elapsed)
    {
        const auto& move = moves[next++];
        if (move.what == Move::TURN)
            emulator.move_analog(move.index, move.position);
        else
            emulator.hold_button(move.index, move.what == Move::PUSH);
    }
    if (elapsed >= LENGTH_MS)
        timer->stop();
}
