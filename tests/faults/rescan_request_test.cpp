// A request by an array number that the storage core now counts otherwise is refused and asks the worker for a rescan,
// which every later refusal waits for. Whatever allocation fails on the way, the request is never left standing
// without a rescan to come: once memory is back, one refusal brings the rescan.

#include <limits>
#include <map>
#include <set>

#include "support/failing_new.h"
#include "system/array_numbers.h"

namespace {

using namespace support;
using namespace PI;
using namespace std::chrono_literals;

constexpr long kAll = std::numeric_limits<long>::max();

class RescanRequest : public ArrayNumbersTest {
protected:
    /// A fresh plug-in whose array numbers have moved since its last scan, and whose worker runs.
    void Prepare()
    {
        host.Reload();
        Load();
        RunAPass();
        MoveTheNumbers();
        data_ = DataArray().m_ID;
    }

    /// Straight to the plug-in, so that only its own allocations are counted.
    _ERROR_CODE Refuse()
    {
        operation_ = Operation(OP_GET_COLLECTION_FOR_HEAL_ARRAY);
        return host.Plugin().Execute(EXECUTE_OPERATION, data_, &operation_, text_);
    }

    /// Runs `step` with the n-th allocation of `thread` failing, for n from `first` to `last` or until one runs through
    /// untouched, and checks after each that the refusals have their rescan.
    void ForEachAllocation(long first, long last, const std::function<std::thread::id()>& thread,
                           const std::function<void(const FailingNew&)>& step)
    {
        bool struck = true;
        long position = first;
        for (; struck && position <= last && !HasFailure(); ++position) {
            SCOPED_TRACE("allocation " + std::to_string(position));
            Prepare();
            {
                const FailingNew failing(position, thread());
                step(failing);
                struck = failing.HasStruck();
            }
            ExpectOneRefusalToBringOneRescan();
        }
        EXPECT_TRUE(struck || position > first + 1) << "nothing was allocated from allocation " << first << " on";
    }

    /// With memory back, one refusal has the controller rescanned once, after which the request is answered.
    void ExpectOneRefusalToBringOneRescan()
    {
        host.Settle();  // Whatever the failure left running is over.
        ExpectEveryObjectToAnswerToItsIdentifier();
        if (NumberOf(Volume(1), PROP_ARRAY_NUMBER) == 1) return;  // The rescan that was asked for came.

        target.ClearLog();
        unsigned seen = host.Notifications();
        ASSERT_EQ(Refuse(), ERR_GENERAL);
        // Well within the worker's period, whose passes would not rescan the controller.
        for (int callback = 0; callback < 3 && NumberOf(Volume(1), PROP_ARRAY_NUMBER) != 1; ++callback) {
            ASSERT_TRUE(host.NotifiesWithin(seen, 5s)) << "no callback came";
            seen = host.Notifications();
        }
        ASSERT_EQ(NumberOf(Volume(1), PROP_ARRAY_NUMBER), 1U) << "no rescan came";
        host.Pass();
        EXPECT_EQ(Rescans(), 1U);
        EXPECT_EQ(Refuse(), ERR_SUCCESS);
    }

    /// A pass that ran out of memory while it rebuilt the index may leave objects out of it, but not for long.
    void ExpectEveryObjectToAnswerToItsIdentifier()
    {
        for (const CObject& object : host.Topology()) {
            std::vector<COperation> operations;
            EXPECT_NE(host.Send(GET_OPERATIONS, object.m_ID, &operations), ERR_INVALID_OBJECT_ID)
                << object.m_ID << " is out of reach";
        }
    }

    ObjectID data_ = 0;
    COperation operation_;
    std::string text_;
};

TEST_F(RescanRequest, SurvivesAFailureInTheRefusal)
{
    ForEachAllocation(
        1, kAll, [] { return std::this_thread::get_id(); },
        [&](const FailingNew&) { EXPECT_NE(Refuse(), ERR_SUCCESS); });
}

/// The allocations that one test goes through. A pass has several hundred, which are shared out among processes.
struct Positions {
    long first;
    long last;
};

void PrintTo(const Positions& positions, std::ostream* out) { *out << "From" << positions.first; }

using Identifiers = std::set<ObjectID>;

Identifiers IdentifiersOf(const std::vector<CObject>& tree)
{
    Identifiers identifiers;
    for (const CObject& object : tree) identifiers.insert(object.m_ID);
    return identifiers;
}

/// What the host sees of the tree: each object's identifier and type, in order, with its parents and children. An
/// identifier that `known` lacks is named by the order in which it first appears. It may differ from one run to the
/// next: a rescan that runs out of memory after it has handed one out leaves that one unused, and the objects that a
/// later rescan adds take the next.
std::vector<std::string> ShapeOf(const std::vector<CObject>& tree, const Identifiers& known)
{
    std::map<ObjectID, std::string> added;
    const auto name = [&](ObjectID id) {
        if (known.contains(id)) return std::to_string(id);
        return added.try_emplace(id, "new " + std::to_string(added.size() + 1)).first->second;
    };
    std::vector<std::string> shape;
    for (const CObject& object : tree) {
        std::string line = name(object.m_ID) + " type " + std::to_string(object.m_ObjectType) + " of";
        for (const std::uint64_t parent : object.m_ParentIDs) line += " " + name(parent);
        line += ", over";
        for (const std::uint64_t child : object.m_ChildIDs) line += " " + name(child);
        shape.push_back(std::move(line));
    }
    return shape;
}

/// The lines in which one tree differs from another.
std::string Differences(const std::vector<std::string>& tree, const std::vector<std::string>& other)
{
    std::string text;
    for (std::size_t i = 0; i < std::max(tree.size(), other.size()); ++i) {
        const std::string line = i < tree.size() ? tree[i] : "nothing";
        const std::string instead = i < other.size() ? other[i] : "nothing";
        if (line != instead) text += "\n" + std::to_string(i) + ": " + line + ", not " + instead;
    }
    return text;
}

class RescanRequestInPass : public RescanRequest, public testing::WithParamInterface<Positions> {
protected:
    /// The tree once the refusal's rescan has come, with memory.
    std::vector<std::string> Rescanned()
    {
        Prepare();
        const Identifiers known = IdentifiersOf(host.Topology());
        const unsigned seen = host.Notifications();
        EXPECT_EQ(Refuse(), ERR_GENERAL);
        AwaitTheNewNumbers(seen);
        return ShapeOf(host.Topology(), known);
    }

    /// Makes the refusal and reads the tree as soon as an allocation of the worker fails or the host is called back:
    /// the tree is whole, as it was before the rescan or as the rescan finds it. On a busy machine a later pass, with
    /// memory, may have rescanned the controller by then.
    void ExpectAWholeTreeAfterThePass(const FailingNew& failing, const std::vector<std::string>& rescanned)
    {
        const std::vector<CObject> objects = host.Topology();
        const Identifiers known = IdentifiersOf(objects);
        const std::vector<std::string> before = ShapeOf(objects, known);
        const unsigned seen = host.Notifications();
        const _ERROR_CODE refusal = Refuse();
        // A pass that was due before the refusal may have taken the failure as it rebuilt the index, which then lacks
        // objects until the next pass. The refusal with memory that follows each step covers that case.
        if (refusal != ERR_INVALID_OBJECT_ID || !failing.HasStruck()) {
            EXPECT_EQ(refusal, ERR_GENERAL);
        }
        // A pass that fails calls nobody back, and one that fails under the data lock holds the tree until it ends.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!failing.HasStruck() && !host.NotifiesWithin(seen, 10ms) &&
               std::chrono::steady_clock::now() < deadline) {
        }
        const std::vector<std::string> tree = ShapeOf(host.Topology(), known);
        EXPECT_TRUE(tree == before || tree == rescanned)
            << "against the tree before the rescan:" << Differences(tree, before)
            << "\nagainst the tree after it:" << Differences(tree, rescanned);
    }
};

// The refusal is made with memory; the worker's pass that takes its request fails, or one after it. A rescan that fails
// leaves the tree as it was.
TEST_P(RescanRequestInPass, SurvivesAFailureInThePassThatFollows)
{
    const std::vector<std::string> rescanned = Rescanned();
    ForEachAllocation(
        GetParam().first, GetParam().last, [&] { return host.Worker(); },
        [&](const FailingNew& failing) {
            ExpectAWholeTreeAfterThePass(failing, rescanned);
            host.Settle();
        });
}

INSTANTIATE_TEST_SUITE_P(, RescanRequestInPass,
                         testing::Values(Positions{1, 125}, Positions{126, 250}, Positions{251, 375},
                                         Positions{376, 500}, Positions{501, 625}, Positions{626, kAll}),
                         testing::PrintToStringParamName());

}  // namespace
