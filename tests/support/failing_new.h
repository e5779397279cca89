// A test-only replacement of the global operator new (tests/support/
// failing_new.cpp, linked into the test programs that use it) that fails one
// chosen call, as a heap that runs out would: the throwing forms throw
// std::bad_alloc, the nothrow forms give null.
#pragma once

// The `count`-th call of operator new from now fails (1 = the next); 0 switches
// the injection off.
void test_FailNew(long count);
// The `count`-th call of the non-throwing array new alone fails (the form the
// ANTEX records ask their line buffers with).
void test_FailNothrowArrayNew(long count);
// Switches the injections off; true when the chosen call was reached and failed.
bool test_StopFailingNew();

// Runs `call` with the 1st, 2nd, ... call of operator new failing, after
// `prepare` each time, until a run makes fewer calls than the one chosen.
// `failed(status, n)` judges each run whose n-th call failed; `passed(status)`
// the last run, which had all it asked for. Returns the number of failed runs.
template <class Prepare, class Call, class Failed, class Passed>
long test_EachNewFails(Prepare prepare, Call call, Failed failed, Passed passed,
                       long limit = 100000) {
    long failures = 0;
    for (long n = 1; n <= limit; ++n) {
        prepare();
        test_FailNew(n);
        const int status = call();
        if (!test_StopFailingNew()) {
            passed(status);
            return failures;
        }
        ++failures;
        failed(status, n);
    }
    return failures;
}
