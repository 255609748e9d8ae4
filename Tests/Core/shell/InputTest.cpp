/*
 * Sends touch, mouse, key and text input through the methods of the Java view and checks the
 * fixed-layout records that come out of the director's queue. A test makes its calls, then
 * takeEvents() runs the waiting main-thread tasks and empties the queue, so the records can be
 * compared by index. Two tests call handleTouches() or cancelTouches() on the native view
 * directly, and one checks the safe area instead of records. The view and its touch slots are
 * shared by the tests, so fingers still down and insets still set must be cleared before the next
 * one.
 */
#include "Core/shell/Director.h"
#include "Core/shell/EGLView.h"
#include "Core/shell/Event.h"
#include "ShellFixture.h"
#include "Support/JavaVm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using shell::Event;
using shelltest::ShellTest;
using testsupport::JavaVm;
using testsupport::LocalRef;

namespace
{

// These go to the view as the source argument. kTouchscreen comes back in the touch records, while
// the two mouse values lead to mouse records that take no touch slot.
constexpr int kTouchscreen = 1;
constexpr int kCapturedMouse = 2;
constexpr int kMouse = 3;

// Adds short senders for the view's input methods to the shared fixture. They only make the call;
// the records stay queued until the test calls takeEvents().
class InputTest : public ShellTest
{
protected:
    void touchBegan(int id, float x, float y, int source = kTouchscreen)
    {
        // The arguments pass through a va_list, where JNI reads an F parameter as a double. The
        // casts spell out that widening, which loses nothing.
        callView("onTouchBegan", "(IFFI)V", id, static_cast<double>(x), static_cast<double>(y), source);
    }
    void touchEnded(int id, float x, float y, int source = kTouchscreen)
    {
        callView("onTouchEnded", "(IFFI)V", id, static_cast<double>(x), static_cast<double>(y), source);
    }
    // A negative source sends the pointers to onTouchesCancelled, which has no source parameter;
    // the records then carry source 0. Each array gets the length of its own vector, so a test can
    // pass lengths that differ on purpose.
    void touchesMoved(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys,
                      int source = kTouchscreen)
    {
        JNIEnv* env = JavaVm::env();
        LocalRef<jintArray> javaIds(env->NewIntArray(static_cast<jsize>(ids.size())));
        LocalRef<jfloatArray> javaXs(env->NewFloatArray(static_cast<jsize>(xs.size())));
        LocalRef<jfloatArray> javaYs(env->NewFloatArray(static_cast<jsize>(ys.size())));
        env->SetIntArrayRegion(javaIds, 0, static_cast<jsize>(ids.size()), ids.data());
        env->SetFloatArrayRegion(javaXs, 0, static_cast<jsize>(xs.size()), xs.data());
        env->SetFloatArrayRegion(javaYs, 0, static_cast<jsize>(ys.size()), ys.data());
        if (source < 0)
            callView("onTouchesCancelled", "([I[F[F)V", javaIds.get(), javaXs.get(), javaYs.get());
        else
            callView("onTouchesMoved", "([I[F[FI)V", javaIds.get(), javaXs.get(), javaYs.get(), source);
    }
    // The result is the view's answer whether it handled the key, which is separate from whether a
    // record was queued: a key can be handled and leave none.
    bool key(int androidCode, bool down)
    {
        return callViewBoolean(down ? "onKeyDown" : "onKeyUp", "(I)Z", androidCode) != JNI_FALSE;
    }
    void insertText(const std::u16string& text)
    {
        JNIEnv* env = JavaVm::env();
        // char16_t and jchar are both unsigned 16-bit units, so the text goes over unchanged,
        // surrogate pairs included. The length is passed, so no terminator is needed.
        LocalRef<jstring> string(
            env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size())));
        callView("onInsertText", "(Ljava/lang/String;)V", string.get());
    }
    /// Lifts every finger the test put down, so the next test starts with free slots.
    void TearDown() override
    {
        shell::Director::sharedDirector()->getOpenGLView()->cancelTouches();
        // Cancelling queues a record for each finger still down; they are thrown away here
        // together with anything the test left unread.
        takeEvents();
    }
};

// Layout of a touch record: the slot as an int at byte 0, x and y as floats at 4 and 8, the source
// as an int at 12. Coordinates are compared exactly, because they are expected to pass through
// unrounded. The slot is the small index given to the finger, not its Android id.
void expectTouch(const Event& event, int type, int slot, float x, float y, int source)
{
    EXPECT_EQ(event.type, type);
    EXPECT_EQ(event.getInt(0), slot);
    EXPECT_EQ(event.getFloat(4), x);
    EXPECT_EQ(event.getFloat(8), y);
    EXPECT_EQ(event.getInt(12), source);
}

TEST_F(InputTest, SixthTouchIsDropped)
{
    // Ids 100 to 104 take slots 0 to 4. Id 105 finds no free slot, so six calls give five records.
    for (int id = 0; id < 6; ++id)
        touchBegan(100 + id, 10.0f * id, 20.0f);
    const std::vector<Event> events = takeEvents();
    // An ASSERT rather than an EXPECT, since the loop below indexes the records and must not run
    // on a shorter vector.
    ASSERT_EQ(events.size(), 5u);
    for (int slot = 0; slot < 5; ++slot)
        expectTouch(events[slot], shell::eEventType::TouchBegan, slot, 10.0f * slot, 20.0f, kTouchscreen);
    // The dropped finger is not tracked: its moves and its end give nothing.
    touchesMoved({105}, {1.0f}, {2.0f});
    touchEnded(105, 1.0f, 2.0f);
    EXPECT_TRUE(takeEvents().empty());
}

// A new finger takes the lowest free slot. Ids 7, 3 and 9 get slots 0, 1 and 2; lifting 7 frees
// slot 0, and id 11 gets that one instead of slot 3. The seven calls give five records, because
// the repeated begin and the unknown end are ignored.
TEST_F(InputTest, LiftedSlotIsReused)
{
    touchBegan(7, 1.0f, 1.0f);
    touchBegan(3, 2.0f, 2.0f);
    touchBegan(9, 3.0f, 3.0f);
    touchEnded(7, 4.0f, 5.0f);
    touchBegan(11, 6.0f, 7.0f);
    touchBegan(3, 8.0f, 8.0f);  // already down: ignored
    touchEnded(42, 0.0f, 0.0f); // never began: nothing
    const std::vector<Event> events = takeEvents();
    ASSERT_EQ(events.size(), 5u);
    expectTouch(events[0], shell::eEventType::TouchBegan, 0, 1.0f, 1.0f, kTouchscreen);
    expectTouch(events[1], shell::eEventType::TouchBegan, 1, 2.0f, 2.0f, kTouchscreen);
    expectTouch(events[2], shell::eEventType::TouchBegan, 2, 3.0f, 3.0f, kTouchscreen);
    expectTouch(events[3], shell::eEventType::TouchEnded, 0, 4.0f, 5.0f, kTouchscreen);
    expectTouch(events[4], shell::eEventType::TouchBegan, 0, 6.0f, 7.0f, kTouchscreen);
}

TEST_F(InputTest, MovesAndCancelsNameTrackedTouches)
{
    touchBegan(5, 1.0f, 1.0f);
    touchBegan(6, 2.0f, 2.0f);
    // Drops the two begin records, so that index 0 below is the first move. Id 5 now holds slot 0
    // and id 6 slot 1.
    takeEvents();
    // Records follow the order of the arrays, not of the slots: id 6 (slot 1) comes first, the
    // untracked 77 is skipped, then id 5 (slot 0).
    touchesMoved({6, 77, 5}, {20.0f, 0.0f, 10.0f}, {21.0f, 0.0f, 11.0f});
    // Arrays of different lengths: only the pointers all three describe.
    touchesMoved({5, 6}, {30.0f, 31.0f}, {32.0f});
    // The -1 makes this a cancel. It also frees both slots, which is why the same ids give nothing
    // when they move again at the end.
    touchesMoved({6, 5}, {40.0f, 41.0f}, {42.0f, 43.0f}, -1);
    const std::vector<Event> events = takeEvents();
    ASSERT_EQ(events.size(), 5u);
    expectTouch(events[0], shell::eEventType::TouchMoved, 1, 20.0f, 21.0f, kTouchscreen);
    expectTouch(events[1], shell::eEventType::TouchMoved, 0, 10.0f, 11.0f, kTouchscreen);
    expectTouch(events[2], shell::eEventType::TouchMoved, 0, 30.0f, 32.0f, kTouchscreen);
    expectTouch(events[3], shell::eEventType::TouchCancelled, 1, 40.0f, 42.0f, 0);
    expectTouch(events[4], shell::eEventType::TouchCancelled, 0, 41.0f, 43.0f, 0);
    touchesMoved({5, 6}, {1.0f, 1.0f}, {1.0f, 1.0f});
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(InputTest, MouseSourcesAreNoTouches)
{
    // Mouse records hold whole numbers with the fraction cut off: 12.7 becomes 12, 30.2 becomes 30
    // and, in the move below, 6.9 becomes 6.
    touchBegan(1, 12.7f, 30.2f, kCapturedMouse);
    touchesMoved({1}, {-4.0f}, {6.9f}, kCapturedMouse);
    touchEnded(1, 13.0f, 31.0f, kCapturedMouse);
    // Only the first pointer of a plain mouse move is used: 100.5 and 200.9 give 100 and 200, and
    // the second pair leaves no record.
    touchesMoved({0, 1}, {100.5f, 7.0f}, {200.9f, 8.0f}, kMouse);
    callView("onMouseWheel", "(I)V", -3);
    const std::vector<Event> events = takeEvents();
    struct Expected
    {
        // The three ints are read at bytes 0, 4 and 8. A press or release has its position in the
        // second and third, with 0 in the first; a move has it in the first two. Places a record
        // does not use are expected to be 0.
        int type;
        int a, b, c;
    };
    const Expected expected[] = {
        {shell::eEventType::CapturedMousePressed, 0, 12, 30},
        {shell::eEventType::CapturedMouseMoved, -4, 6, 0},
        {shell::eEventType::CapturedMouseReleased, 0, 13, 31},
        {shell::eEventType::MouseMoved, 100, 200, 0},
        {shell::eEventType::MouseWheel, -3, 0, 0},
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ(events[i].type, expected[i].type) << i;
        EXPECT_EQ(events[i].getInt(0), expected[i].a) << i;
        EXPECT_EQ(events[i].getInt(4), expected[i].b) << i;
        EXPECT_EQ(events[i].getInt(8), expected[i].c) << i;
    }
    // A mouse button is no finger: every touch slot is still free.
    for (int id = 0; id < 5; ++id)
        touchBegan(id, 0.0f, 0.0f);
    EXPECT_EQ(takeEvents().size(), 5u);
}

TEST_F(InputTest, AndroidKeysMapToEngineKeys)
{
    struct Case
    {
        int android;
        int engine; ///< 0: handled without a record; -1: not handled
    };
    // For {29, 97} both calls must return true and give one record with 97, first KeyDown, then
    // KeyUp. The table need not be one to one: 113 and 114 both give 257.
    const Case cases[] = {
        {3, 284},  {7, 48},   {16, 57},  {19, 293},  {20, 294},  {21, 291},  {22, 292}, {29, 97},  {54, 122},
        {55, 269}, {56, 270}, {57, 259}, {58, 263},  {59, 258},  {60, 262},  {61, 280}, {62, 277}, {66, 278},
        {67, 286}, {68, 274}, {69, 276}, {70, 275},  {71, 266},  {72, 267},  {73, 273}, {74, 268}, {75, 271},
        {76, 272}, {92, 281}, {93, 282}, {111, 256}, {113, 257}, {114, 257}, {82, 0},   {0, -1},   {6, -1},
        {17, -1},  {23, -1},  {63, -1},  {96, -1},   {112, -1},  {115, -1},  {-5, -1},
    };
    for (const Case& c : cases)
    {
        for (bool down : {true, false})
        {
            EXPECT_EQ(key(c.android, down), c.engine >= 0) << c.android;
            const std::vector<Event> events = takeEvents();
            // Covers both special values. They differ only in the return value checked above: true
            // for 0, false for -1.
            if (c.engine <= 0)
            {
                EXPECT_TRUE(events.empty()) << c.android;
                continue;
            }
            ASSERT_EQ(events.size(), 1u) << c.android;
            EXPECT_EQ(events[0].type, down ? shell::eEventType::KeyDown : shell::eEventType::KeyUp);
            EXPECT_EQ(events[0].getInt(0), c.engine) << c.android;
            // The three bytes after the key code must be zero; the OR is 0 only if each of them
            // is.
            EXPECT_EQ(events[0].payload[4] | events[0].payload[5] | events[0].payload[6], 0);
        }
    }
}

// The press queues the single record. The release still has to be reported as handled, but must
// not queue a second one.
TEST_F(InputTest, BackKeyIsOneKeyDown)
{
    constexpr int kAndroidBack = 4;
    EXPECT_TRUE(key(kAndroidBack, true));
    std::vector<Event> events = takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, shell::eEventType::KeyDown);
    EXPECT_EQ(events[0].getInt(0), 279);
    EXPECT_TRUE(key(kAndroidBack, false));
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(InputTest, TextIsCutIntoEightByteRecords)
{
    // Ten bytes are cut after the eighth, giving records of 8 and 2 bytes.
    insertText(u"abcdefghij");
    // U+00E9 is two bytes, U+1F600 four (standard UTF-8), so 1 + 2 + 4 + 2 = 9 bytes.
    insertText(u"a\u00e9\U0001F600\u00e9");
    callView("onDeleteBackward", "()V");
    insertText(u""); // nothing to send
    const std::vector<Event> events = takeEvents();
    ASSERT_EQ(events.size(), 5u);
    // The cut goes by bytes and may split a character. In the second text the first 1 + 2 + 4 = 7
    // bytes leave room for one more, so the last U+00E9 is divided: C3 ends the third record and
    // A9 is alone in the fourth. A reader has to join the records before decoding them.
    const std::string bytes[] = {"abcdefgh", "ij", "a\xc3\xa9\xf0\x9f\x98\x80\xc3", "\xa9"};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(events[i].type, shell::eEventType::Text);
        // The string is built from the stored count, because a full record has no room in its
        // eight text bytes for a terminator.
        const int count = events[i].getInt(Event::kTextBytes);
        EXPECT_EQ(count, static_cast<int>(bytes[i].size()));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(events[i].payload), count), bytes[i]);
    }
    EXPECT_EQ(events[4].type, shell::eEventType::DeleteBackward);

    // Inserted text goes out as records only; the view itself must not collect it, so its content
    // is still an empty string, not null.
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> viewClass(env->GetObjectClass(view()));
    LocalRef<jstring> content(static_cast<jstring>(env->CallObjectMethod(
        view(), env->GetMethodID(viewClass, "getContentText", "()Ljava/lang/String;"))));
    JavaVm::expectNoException("getContentText");
    ASSERT_NE(content.get(), nullptr);
    EXPECT_EQ(env->GetStringLength(content), 0);
}

TEST_F(InputTest, SafeAreaTakesTheLargerOfPixelsAndFraction)
{
    shell::EGLViewProtocol* view = shell::Director::sharedDirector()->getOpenGLView();
    ASSERT_EQ(view->getFrameSize().width, 1000.0f);
    // The order is left, right, top, bottom, in pixels. The activity then sends fractions of the
    // frame in the same order, and the larger value wins on each side.
    view->setFrameSafeAreaInset(10.0f, 10.0f, 3.0f, 0.0f);
    // The cutout comes through the activity and waits for the main thread's queue.
    callActivity("onCutoutChanged", "(FFFF)V", 0.02, 0.0051, 0.01, 0.0);
    float left = 0, right = 0, top = 0, bottom = 0;
    view->getFrameSafeAreaInset(&left, &right, &top, &bottom);
    EXPECT_EQ(left, 10.0f); // not applied yet
    // Called for its side effect: it runs the main-thread tasks, and one of them applies the
    // cutout.
    takeEvents();
    view->getFrameSafeAreaInset(&left, &right, &top, &bottom);
    EXPECT_EQ(left, 20.0f);  // ceil(0.02 × 1000)
    EXPECT_EQ(right, 10.0f); // ceil(5.1) = 6 is below 10
    EXPECT_EQ(top, 5.0f);    // ceil(0.01 × 500)
    EXPECT_EQ(bottom, 0.0f);
    view->getFrameSafeAreaInset(nullptr, nullptr, nullptr, &bottom); // null outputs are skipped
    // The insets belong to the shared view, so both kinds are set back to zero for the tests that
    // follow.
    view->setFrameSafeAreaInset(0.0f, 0.0f, 0.0f, 0.0f);
    view->setFrameSafeAreaInsetPercent(0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(InputTest, WholeStateUpdateCancelsMissingTouches)
{
    shell::EGLViewProtocol* view = shell::Director::sharedDirector()->getOpenGLView();
    const int ids[] = {4, 8};
    const float xs[] = {1.0f, 2.0f};
    const float ys[] = {3.0f, 4.0f};
    // A false entry reports a pointer that is down and a true one a pointer that ends, as the
    // records below show.
    const bool down[] = {false, false};
    view->handleTouches(2, ids, xs, ys, down, kTouchscreen);
    const bool firstEnds[] = {true};
    // With a count of 1 only the first element of each array is read, so this update names id 4
    // alone.
    view->handleTouches(1, ids, xs, ys, firstEnds, kTouchscreen); // 4 ends, 8 is missing: cancelled
    const std::vector<Event> events = takeEvents();
    ASSERT_EQ(events.size(), 4u);
    expectTouch(events[0], shell::eEventType::TouchBegan, 0, 1.0f, 3.0f, kTouchscreen);
    expectTouch(events[1], shell::eEventType::TouchBegan, 1, 2.0f, 4.0f, kTouchscreen);
    expectTouch(events[2], shell::eEventType::TouchEnded, 0, 1.0f, 3.0f, kTouchscreen);
    // A finger cancelled because the update left it out has no position, so x and y are 0, but it
    // carries the source of that update. cancelTouches() reports source 0 instead.
    expectTouch(events[3], shell::eEventType::TouchCancelled, 1, 0.0f, 0.0f, kTouchscreen);
}

// Ids 30, 10 and 20 take slots 0, 1 and 2 in order of arrival. Cancelling goes by id, 10, 20, 30,
// so the slots come out as 1, 2, 0.
TEST_F(InputTest, CancelTouchesGoesByAscendingId)
{
    touchBegan(30, 1.0f, 1.0f);
    touchBegan(10, 1.0f, 1.0f);
    touchBegan(20, 1.0f, 1.0f);
    takeEvents();
    shell::Director::sharedDirector()->getOpenGLView()->cancelTouches();
    const std::vector<Event> events = takeEvents();
    ASSERT_EQ(events.size(), 3u);
    expectTouch(events[0], shell::eEventType::TouchCancelled, 1, 0.0f, 0.0f, 0);
    expectTouch(events[1], shell::eEventType::TouchCancelled, 2, 0.0f, 0.0f, 0);
    expectTouch(events[2], shell::eEventType::TouchCancelled, 0, 0.0f, 0.0f, 0);
}

} // namespace
