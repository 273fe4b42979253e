#include "vq_ae_pkg_tolbe/Victor8246B/MeterProtocol.h"

namespace vc8246B {

namespace {

constexpr char frameStart[] = "#*";
constexpr char frameEnd[] = "\r\n";

QByteArray frame(const QByteArray &content)
{
    return frameStart + content + frameEnd;
}

} // namespace

QByteArray make_frame_connect()
{
    return frame("ONL");
}

QByteArray make_frame_rst()
{
    return frame("RST");
}

QByteArray make_frame_ins(Function function, Range range, Rate rate)
{
    return frame(QByteArray("INS").append(function).append(range).append(rate));
}

QByteArray make_frame_rd_()
{
    return frame("RD?");
}

QByteArray make_frame_rs_()
{
    return frame("RS?");
}

bool isReply(const QByteArray &bytes)
{
    return bytes.contains(frameStart) && bytes.contains(frameEnd);
}

bool containsAcknowledge(const QByteArray &reply)
{
    return reply.contains(frame(QByteArray("\x06\x00", 2)));
}

std::optional<Setting> parseSetting(const QByteArray &reply)
{
    const QByteArray codes = reply.left(reply.indexOf(frameEnd)).mid(4, 3);
    if (codes.size() < 3)
        return std::nullopt;
    return Setting{Function(codes[0]), Range(codes[1]), Rate(codes[2])};
}

} // namespace vc8246B
