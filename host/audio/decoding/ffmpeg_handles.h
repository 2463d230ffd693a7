/*
 * Each FFmpeg object a decode allocates is tied to a std::unique_ptr whose deleter calls the
 * matching FFmpeg release function, so every early return frees what was made. The deleters take
 * the pointer by value and pass its address, because those FFmpeg calls take a pointer to a
 * pointer and set it to null. OwnedLayout cannot be copied, so its layout is uninitialised exactly
 * once.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <memory>

namespace vlm {

// Owners of the FFmpeg objects that a decode uses, so that every path frees them.
struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

// Owns the names inside a channel layout.
struct OwnedLayout {
    OwnedLayout() = default;
    OwnedLayout(const OwnedLayout&) = delete;
    OwnedLayout& operator=(const OwnedLayout&) = delete;
    ~OwnedLayout() { av_channel_layout_uninit(&value); }

    // Zero-initialised, so the destructor can run even when nothing was ever copied into it.
    AVChannelLayout value{};
};

using FormatHandle = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecHandle = std::unique_ptr<AVCodecContext, CodecFreer>;
using PacketHandle = std::unique_ptr<AVPacket, PacketFreer>;
using FrameHandle = std::unique_ptr<AVFrame, FrameFreer>;
using ResamplerHandle = std::unique_ptr<SwrContext, ResamplerFreer>;
using LayoutHandle = std::unique_ptr<OwnedLayout>;

}  // namespace vlm
