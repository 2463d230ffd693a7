/*
 * Puts the calling thread under SCHED_FIFO at the given priority and ignores a refusal.
 */
#include "platform/real_time_priority.h"

#include <pthread.h>

namespace vlm {

void raiseToRealTime(int priority)
{
    sched_param parameters{};
    parameters.sched_priority = priority;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters);
}

}  // namespace vlm
