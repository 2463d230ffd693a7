/*
 * Checks that LanSocketError::isTransientRoutingError sorts Qt socket errors into transient
 * routing failures or fatal ones. It decides from the error kind first and, where the kind does
 * not settle it, from the message wording in any letter case.
 */
#include "services/lan/lan_socket_error.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

TEST(LanSocketError, QtErrorKindsMapToTransientOrFatal)
{
    // Each row pairs a Qt error kind and its message with the expected verdict. UnknownSocketError
    // is false with its own message but true with routing wording, so the wording alone turns it
    // transient.
    const struct {
        QAbstractSocket::SocketError kind;
        const char* message;
        bool isTransient;
    } cases[] = {
        // Qt's words for failed sends (no route, unreachable network or host, full buffers).
        {QAbstractSocket::NetworkError, "Unable to send a datagram", true},
        {QAbstractSocket::SocketAccessError, "Permission denied", true},
        {QAbstractSocket::SocketAddressNotAvailableError, "The address is not available", true},
        {QAbstractSocket::SocketResourceError, "Out of resources", true},
        {QAbstractSocket::RemoteHostClosedError, "The remote host closed the connection", true},
        {QAbstractSocket::AddressInUseError, "The bound address is already in use", false},
        {QAbstractSocket::ConnectionRefusedError, "Connection refused", false},
        {QAbstractSocket::DatagramTooLargeError, "Datagram was too large to send", false},
        {QAbstractSocket::UnsupportedSocketOperationError, "Unsupported socket operation", false},
        {QAbstractSocket::UnknownSocketError, "Unknown error", false},
        // Other kinds fall back to the message's wording, in any letter case.
        {QAbstractSocket::UnknownSocketError, "Network Is Unreachable", true},
        {QAbstractSocket::UnknownSocketError, "No route to host", true},
        {QAbstractSocket::OperationError, "HOST IS DOWN", true},
        {QAbstractSocket::UnknownSocketError, "An existing connection was forcibly closed", true},
    };
    // The streamed kind and message name the failing row, which EXPECT_EQ inside a loop would not
    // otherwise show.
    for (const auto& entry : cases)
        EXPECT_EQ(LanSocketError::isTransientRoutingError({entry.kind, entry.message}), entry.isTransient)
            << entry.kind << " " << entry.message;
}

}  // namespace
}  // namespace vlm::app
