// The two runs worked out by hand for the machine's description, on the
// examples as tarnic assembles them.
#include <gtest/gtest.h>

#include "machine.h"
#include "tempfolder.h"

namespace {

// Takes two example programs from source to final machine state and compares the outcome with
// fixed results. AssembleExample turns a source into .mic and .lst files in a temporary folder and
// loads both into a ControlStore; each test then sets up its Machine before running or stepping
// it.
ControlStore AssembleExample(const TempFolder& folder, const std::string& name)
{
    // The checks here are not fatal, since a gtest ASSERT cannot be used in a function that
    // returns a value; after a failure the store is still returned.
    EXPECT_EQ(folder.Assemble(std::string(TEST_SOURCE_DIR) + "/examples/" + name + ".src", name), 0);
    ControlStore store;
    LoadError error;
    EXPECT_TRUE(store.Load(folder.Path(name + ".mic"), folder.Path(name + ".lst"), error))
        << static_cast<int>(error.kind) << " line " << error.line;
    return store;
}

}  // namespace

TEST(WorkedChecks, MultiplyStopsAtItsHaltWithTheProduct)
{
    TempFolder folder;
    const ControlStore store = AssembleExample(folder, "multiply");
    Machine machine(store);
    machine.EditState().registers[1] = 7;
    machine.EditState().registers[2] = 6;
    const Stop stop = machine.Run({});
    EXPECT_EQ(stop.kind, StopKind::halt);
    EXPECT_EQ(stop.address, 7);
    EXPECT_EQ(machine.Cycles(), 84u);
    // 7 times 6 is 42, or 0x002A.
    EXPECT_EQ(machine.State().registers[3], 0x002A);
    EXPECT_EQ(machine.State().registers[1], 0);
    EXPECT_EQ(machine.State().registers[2], 0);
    EXPECT_EQ(machine.State().uflag, 1);
    // The listing gives the halt its source line.
    EXPECT_EQ(store.At(7).firstLine, 18);
}

TEST(WorkedChecks, FetchDispatchesThroughTheMapAndComesBack)
{
    TempFolder folder;
    const ControlStore store = AssembleExample(folder, "fetch");
    InstructionMap map;
    LoadError error;
    ASSERT_TRUE(map.Parse("04 40\n", "fetch.map", error));
    MemoryImage image;
    ASSERT_TRUE(image.Parse("0000: 0412\n", "fetch.mem", error));
    Machine machine(store);
    machine.SetMap(map);
    machine.LoadMemory(image);
    machine.EditState().registers[1] = 5;
    machine.EditState().registers[2] = 9;
    // Stepped four times, as no halt ends the sequence. The word 0412 goes to ir, its code 04
    // leads through the map to 40, and r2 becomes 9 + 5 = 14, or 0x000E.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(machine.Step().has_value()) << "step " << i;
    EXPECT_EQ(machine.State().pc, 0);
    EXPECT_EQ(machine.State().ir, 0x0412);
    EXPECT_EQ(machine.State().registers[2], 0x000E);
    EXPECT_EQ(machine.State().registers[15], 1);
}
