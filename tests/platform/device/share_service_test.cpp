// Sharing on the desktop: the text lands on the clipboard and a notice shows for a few seconds,
// fading over its last half second; a second share starts the notice over.
#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "platform/device/share_service.h"

namespace furrow {
namespace {

TEST(ClipboardShare, PutsTheTextOnTheClipboardWithANoticeThatFades) {
  NullDevice device;
  ClipboardShare share(device);
  EXPECT_EQ(share.notice(), "");
  share.ShareText("Download this FREE game: \nhttps://example.org/?id=");
  EXPECT_EQ(device.clipboard, "Download this FREE game: \nhttps://example.org/?id=");
  EXPECT_EQ(share.notice(), ClipboardShare::kNotice);
  EXPECT_EQ(share.noticeOpacity(), 1.0f);
  share.Advance(ClipboardShare::kNoticeSeconds - 0.25f);
  EXPECT_NEAR(share.noticeOpacity(), 0.5f, 1e-4f);
  share.ShareText("again");
  share.Advance(ClipboardShare::kNoticeSeconds - 0.25f);
  EXPECT_FALSE(share.notice().empty());
  share.Advance(0.3f);
  EXPECT_EQ(share.notice(), "");
  EXPECT_EQ(share.noticeOpacity(), 0.0f);
}

}  // namespace
}  // namespace furrow
