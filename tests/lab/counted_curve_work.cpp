/*
 * Hands each thread its own lasting tally, by reference.
 */
#include "curves/work_count.h"

CurveWork& CountedCurveWork() {
    thread_local CurveWork work;
    return work;
}
