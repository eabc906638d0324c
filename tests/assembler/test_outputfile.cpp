// The output buffer: what is written in any mix of rows formatted in place,
// short texts and long ones reaches the file whole and in order, across
// many of its blocks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "outputfile.h"

namespace {

class OutputFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/tarnic-outputfile-XXXXXX";
        const int made = mkstemp(name);
        ASSERT_GE(made, 0);
        close(made);
        path = name;
        ASSERT_TRUE(output.Create(path));
    }

    void TearDown() override { unlink(path.c_str()); }

    std::string Content() const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A row of `length` bytes formatted in place, as the encoder does.
    void Row(std::size_t length, char fill, std::string& expected)
    {
        char* out = output.Reserve(length);
        std::memset(out, fill, length - 1);
        out[length - 1] = '\n';
        output.Commit(length);
        expected += std::string(length - 1, fill) + "\n";
    }

    std::string path;
    OutputFile output;
};

TEST_F(OutputFileTest, RowsAndTextsOfEverySizeArriveInOrder)
{
    std::string expected;
    const std::string header = "; a header\n";
    output.Write(header.c_str());
    expected += header;
    // Rows of the .mic's length and of the listing's varying ones, with
    // now and then a text longer than a reservation or than a block, so
    // that every kind of write meets a block's end.
    const std::string longText(OutputFile::kMaxReserve + 1, 'L');
    const std::string hugeText(300000, 'H');
    for (int i = 0; i < 60000; ++i) {
        Row(i % 3 == 0 ? 22 : 27 + i % 41, static_cast<char>('a' + i % 26), expected);
        if (i % 9000 == 0) {
            output.Write(longText.data(), longText.size());
            expected += longText;
        }
        if (i == 31000) {
            output.Write(hugeText.data(), hugeText.size());
            expected += hugeText;
        }
    }
    ASSERT_TRUE(output.Close());
    const std::string written = Content();
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
}

TEST_F(OutputFileTest, StartingOverKeepsOnlyWhatFollows)
{
    std::string dropped;
    for (int i = 0; i < 20000; ++i)
        Row(22, 'x', dropped);
    ASSERT_TRUE(output.StartOver());
    std::string expected;
    for (int i = 0; i < 7000; ++i)
        Row(22, 'y', expected);
    ASSERT_TRUE(output.Close());
    EXPECT_TRUE(Content() == expected);
}

// An output over an older, longer file: none of the old bytes is left past
// the new end, at the end of the run and at any flush on the way (the
// state a fatal error leaves), and none before it.
TEST_F(OutputFileTest, OldLongerContentNeverShows)
{
    const std::string old(600000, 'o');
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << old;
    }
    ASSERT_TRUE(output.Create(path));
    std::string expected;
    for (int i = 0; i < 9000; ++i)
        Row(22, 'n', expected);
    ASSERT_TRUE(output.Flush());
    EXPECT_TRUE(Content() == expected);
    for (int i = 0; i < 100; ++i)
        Row(22, 'm', expected);
    ASSERT_TRUE(output.Close());
    EXPECT_TRUE(Content() == expected);
}

TEST_F(OutputFileTest, NothingWrittenOverAnOldFileLeavesItEmpty)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << std::string(5000, 'o');
    }
    ASSERT_TRUE(output.Create(path));
    ASSERT_TRUE(output.Close());
    EXPECT_EQ(Content(), "");
}

}  // namespace
