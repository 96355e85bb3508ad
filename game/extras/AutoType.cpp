/*
 * Fills a label one character at a time from a sequence that is started on enable and waits on
 * either game time or real time.
 */
#include "game/extras/AutoType.h"

#include "engine/core/Reflection.h"

namespace wildscope {

void AutoType::onEnable() {
    // Typing runs over this copy, so a change to message1 shows at the next enable.
    message = message1;
    if (guiText) guiText->text.clear();
    startSequence(TypeText());
}

ws::Sequence AutoType::TypeText() {
    if (realTime) co_await ws::waitRealSeconds(StartTime);
    else co_await ws::waitSeconds(StartTime);
    for (char letter : message) {
        if (guiText) guiText->text += letter;
        // Even with a letterPause of 0 this keeps it to one letter a frame.
        co_await ws::nextFrame();
        if (realTime) co_await ws::waitRealSeconds(letterPause);
        else co_await ws::waitSeconds(letterPause);
    }
}

void AutoType::reflect(ws::TypeBuilder<AutoType>& t) {
    t.field("letterPause", &AutoType::letterPause)
        .field("StartTime", &AutoType::StartTime)
        .field("guiText", &AutoType::guiText)
        .field("message1", &AutoType::message1)
        .field("realTime", &AutoType::realTime);
}

}  // namespace wildscope
