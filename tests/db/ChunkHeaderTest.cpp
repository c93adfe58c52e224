/*
 * Checks ChunkHeader, the fixed 12-byte record of tag, version, count and size that comes before
 * each payload, and ChunkWalker, which steps through a buffer of such chunks. appendTo and
 * appendChunk build buffers, read and next parse them back, and decodePayload undoes the inverted
 * storage form. The payload is count times size bytes long, so the hostile cases aim at that
 * product and at the buffer's end. After a bad chunk the walker reports failed(), keeps error()
 * and stays at the bad chunk's offset.
 */
#include <gtest/gtest.h>

#include "db/ChunkHeader.h"

namespace kov {
namespace {

TEST(ChunkHeader, WritesLittleEndianFieldsAndReadsThemBack) {
  QByteArray out;
  ChunkHeader{-4000, 101, 1, 40}.appendTo(out);
  ASSERT_EQ(out.size(), 12);
  // The expected bytes are the four fields written little-endian in order; read then returns each
  // value unchanged.
  EXPECT_EQ(out.toHex(), QByteArray("60f0650001000000"
                                    "28000000"));
  const ChunkHeader h = ChunkHeader::read(out.constData());
  EXPECT_EQ(h.tag, -4000);
  EXPECT_EQ(h.version, 101);
  EXPECT_EQ(h.count, 1);
  EXPECT_EQ(h.size, 40);
}

TEST(ChunkHeader, InvertedPayloadIsStoredFlippedAndDecodedBack) {
  QByteArray file;
  // Count 3 and size 1 describe the three payload bytes; with kInverted they are stored flipped
  // after the 12-byte header, so the raw bytes differ from the input while decodePayload restores
  // it.
  appendChunk(file, {1100, ChunkHeader::kInverted, 3, 1}, "ab\xff");
  EXPECT_EQ(file.mid(12).toHex(), QByteArray("9e9d00"));

  ChunkWalker walker(file);
  Chunk c;
  ASSERT_TRUE(walker.next(c));
  EXPECT_EQ(decodePayload(c).value(), QByteArray("ab\xff"));
  // After the only chunk, next returns false without setting failed(), which is how a normal end
  // differs from an error.
  EXPECT_FALSE(walker.next(c));
  EXPECT_FALSE(walker.failed());
}

TEST(ChunkHeader, InvertedPayloadAboveTheLimitIsRefused) {
  const QByteArray big(ChunkHeader::kMaxInvertedPayload + 1, 'x');
  QByteArray file;
  // Count is the payload length and size is 1, so the payload is one byte over
  // kMaxInvertedPayload; the same payload follows as a plain chunk.
  appendChunk(file, {1100, ChunkHeader::kInverted, int32_t(big.size()), 1}, big);
  appendChunk(file, {1100, ChunkHeader::kPlain, int32_t(big.size()), 1}, big);
  ChunkWalker walker(file);
  Chunk c;
  ASSERT_TRUE(walker.next(c));
  QString error;
  // decodePayload refuses the oversized inverted payload and fills the error, yet the walker has
  // not failed and still moves on to the next chunk.
  EXPECT_FALSE(decodePayload(c, &error).has_value());
  EXPECT_FALSE(error.isEmpty());
  ASSERT_TRUE(walker.next(c));  // a plain payload has no such limit
  EXPECT_EQ(decodePayload(c)->size(), big.size());
}

TEST(ChunkWalker, WalksPayloadsInOrderAndDescendsIntoNestedHeaders) {
  QByteArray file;
  // This header has no payload of its own: readHeader consumes just its 12 bytes, leaving offset()
  // at 12 so next starts at the first nested chunk.
  ChunkHeader{-2100, 100, 2, 0}.appendTo(file);  // a level header whose chunks follow directly
  appendChunk(file, {2110, 100, 2, 3}, "abcdef");
  // Count 0 with size 8 is an empty payload, which must still come back as a chunk.
  appendChunk(file, {2120, 100, 0, 8});
  appendChunk(file, {2130, 100, 1, 1}, "z");

  ChunkWalker walker(file);
  const auto level = walker.readHeader();
  ASSERT_TRUE(level);
  EXPECT_EQ(level->tag, -2100);
  EXPECT_EQ(walker.offset(), 12);
  Chunk c;
  std::vector<std::pair<int, QByteArray>> seen;
  while (walker.next(c)) seen.emplace_back(c.header.tag, c.payload.toByteArray());
  EXPECT_FALSE(walker.failed()) << walker.error().toStdString();
  EXPECT_TRUE(walker.atEnd());
  const std::vector<std::pair<int, QByteArray>> expected{{2110, "abcdef"}, {2120, ""}, {2130, "z"}};
  EXPECT_EQ(seen, expected);
}

// Each hostile chunk must stop the walk with an error after the good chunk before it,
// and leave the walker where the bad chunk starts. ASan catches any read past the buffer.
TEST(ChunkWalker, StopsCleanlyOnHostileChunks) {
  struct Case {
    const char* name;
    QByteArray bad;
  };
  // Builds a tag-4020 header with the given count and size, followed by tail bytes that may be
  // fewer than the header claims.
  auto header = [](int32_t count, int32_t size, QByteArrayView tail = {}) {
    QByteArray b;
    ChunkHeader{4020, 100, count, size}.appendTo(b);
    return b + tail.toByteArray();
  };
  // 65536 times 65537 is about 4.3 billion, past 32 bits. INT32_MAX squared still fits a signed
  // 64-bit product but far exceeds the buffer. INT32_MIN is a count whose negation does not fit in
  // int32.
  const std::vector<Case> cases{
      {"header cut off", header(1, 1).left(7)},
      {"count past the end", header(10, 1, "abc")},
      {"size past the end", header(1, 10, "abc")},
      {"negative count", header(-1, 6, "abcdef")},
      {"negative size", header(2, -3, "abcdef")},
      {"count x size overflows 32 bits", header(0x10000, 0x10001, "abc")},
      {"count x size at the 64-bit edge", header(INT32_MAX, INT32_MAX, "abc")},
      {"minimum count", header(INT32_MIN, 1)},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    QByteArray file;
    // A valid two-byte chunk goes first, so each case checks that the walk gets past it to the bad
    // chunk and that badAt marks where that chunk starts.
    appendChunk(file, {1000, 100, 1, 2}, "ok");
    const qsizetype badAt = file.size();
    file += tc.bad;
    // A copy whose buffer ends exactly at the last byte, so an overread is caught.
    const QByteArray exact(file.constData(), file.size());
    ChunkWalker walker(exact);
    Chunk c;
    ASSERT_TRUE(walker.next(c));
    EXPECT_EQ(c.payload.toByteArray(), QByteArray("ok"));
    EXPECT_FALSE(walker.next(c));
    EXPECT_TRUE(walker.failed());
    EXPECT_FALSE(walker.error().isEmpty());
    EXPECT_EQ(walker.offset(), badAt);
    // Once failed, next keeps returning false instead of trying the bad offset again.
    EXPECT_FALSE(walker.next(c));  // stays stopped
  }
}

TEST(ChunkWalker, EmptyBufferEndsWithoutError) {
  // On an empty buffer next sees a clean end, but readHeader needs a full 12-byte header and so
  // marks the walker failed.
  ChunkWalker walker(QByteArrayView{});
  Chunk c;
  EXPECT_FALSE(walker.next(c));
  EXPECT_FALSE(walker.failed());
  EXPECT_FALSE(walker.readHeader().has_value());
  EXPECT_TRUE(walker.failed());
}

}  // namespace
}  // namespace kov
