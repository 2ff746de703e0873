#pragma once
// What a screen asks of the game controller besides the profile: to own a timed sequence, so that
// it goes on while the screen that started it is hidden, and the button feedback. For code that
// needs nothing else of the controller. Each call goes to GameManager::Instance() and does
// nothing once there is none (shutdown).
#include "engine/core/Sequence.h"

namespace GameManagerCalls {

eng::SequenceHandle StartSequence(eng::Sequence seq);  // an empty handle without a controller
void StopSequence(const eng::SequenceHandle& handle);
void Vibrate(bool isButton);  // GameManager::Vibrate

}  // namespace GameManagerCalls
