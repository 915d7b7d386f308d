/*
 * Checks the identity, copying and comparison of objects, and the starting state of operations and
 * tasks. A new object draws the next serial number, while copies and moves carry over the one they
 * came from. Comparison includes that number and descends into nested operations, objects and
 * properties.
 */
#include "pi/object.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <type_traits>

#include "pi/task.h"
#include "vek/process.h"

namespace PI {
namespace {

// Without this, a growing vector copies its elements with all that they hold.
template <class... Classes>
constexpr bool kMoveWithoutThrowing = ((std::is_nothrow_move_constructible_v<Classes> &&
                                        std::is_nothrow_move_assignable_v<Classes>)&&...);
// A listed class that gains a member whose move may throw, or that falls back to a throwing copy,
// stops the build here.
static_assert(kMoveWithoutThrowing<CProperty, CObject, COperation, CTask, CEvent, CDrive, CContainer, CLogicalDrive,
                                   CArray, CLevel, CMigration, CPartition>);

TEST(Object, OnlyNewObjectsDrawASerialNumber)
{
    const CObject first(7, OBJ_ARRAY);
    CObject second(7, OBJ_ARRAY);
    EXPECT_EQ(second.m_UniqueID, first.m_UniqueID + 1);
    EXPECT_NE(first, second);

    // Neither the temporary copy nor the assignment may draw a number, so the next new object is
    // expected at first + 2, not beyond.
    second = CObject(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(CObject().m_UniqueID, first.m_UniqueID + 2);
}

TEST(Object, ThreadsNeverShareASerialNumber)
{
    std::vector<std::vector<CObject>> made(4);
    {
        // The inner scope joins the threads before their results are read. Each thread fills its
        // own vector, and 4 * 5000 distinct numbers must come out.
        std::vector<std::jthread> threads;
        for (auto& objects : made) threads.emplace_back([&objects] { objects.resize(5000); });
    }
    std::set<std::uint64_t> numbers;
    for (const auto& objects : made) {
        for (const CObject& object : objects) numbers.insert(object.m_UniqueID);
    }
    EXPECT_EQ(numbers.size(), 20000U);
}

TEST(Object, CopyAndComparisonReachNestedObjects)
{
    CObject outer;
    outer.m_Operations.emplace_back().m_Objects.emplace_back().m_ChildIDs = {1, 2};
    CObject copy = outer;
    EXPECT_EQ(copy, outer);
    copy.m_Operations[0].m_Objects[0].m_ChildIDs = {2, 1};
    EXPECT_NE(copy, outer);

    // An unset property is unequal even to itself, so an object holding one differs from its own
    // copy.
    outer.m_Operations[0].m_Properties.emplace_back();
    EXPECT_NE(CObject(outer), outer) << "an unset property equals nothing";
}

TEST(Operation, TakesTheFieldsOfARowInTheirStoredOrder)
{
    // Distinct numbers show where each field goes: 15 ends in m_Attribute6, 17 in m_Attribute5 and
    // 18 in m_Attribute3. Attributes 7 and 8 become 1 without a field in the row.
    const COperation o(_OPERATION_DESCRIPTION{OP_FORMAT_DEVICE, 2, 13, 14, 15, true, 17, 18, 22001});
    EXPECT_EQ(std::tuple(o.m_OperationID, o.m_SecondID, o.m_OperationKind, o.m_OperationFlag),
              std::tuple(OP_FORMAT_DEVICE, 50026U, 2U, true));
    EXPECT_EQ((std::vector{o.m_Attribute1, o.m_Attribute2, o.m_Attribute3, o.m_ConfirmationID, o.m_Attribute5,
                           o.m_Attribute6, o.m_Attribute7, o.m_Attribute8}),
              (std::vector{13, 14, 18, 22001, 17, 15, 1, 1}));
    EXPECT_EQ(COperation(_OPERATION_DESCRIPTION{}), COperation());
}

TEST(Task, StartsNowAndComparesBothItsParts)
{
    const std::uint64_t before = VEK::now();
    const CTask task;
    EXPECT_GE(task.m_TaskStartTime, before);
    EXPECT_LE(task.m_TaskStartTime, VEK::now());
    EXPECT_EQ(task.m_ObjectType, 19005);
    EXPECT_EQ(task.m_TaskStatus, 40024U);

    CTask copy = task;
    EXPECT_EQ(copy, task);
    copy.m_TaskText2 = "other";
    EXPECT_NE(copy, task);
    // Resetting the copy first makes m_Locked the only difference, so the second check cannot pass
    // because of the changed text.
    copy = task;
    copy.m_Locked = true;
    EXPECT_NE(copy, task);
}

}  // namespace
}  // namespace PI
