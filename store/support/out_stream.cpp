/*
 * Sends output to memory or to a stream; setStream picks the console encoder once, and each stream
 * write then passes through it if there is one.
 */
#include "store/support/out_stream.h"

#include <iostream>

#include "platform/console_encoder.h"
#include "store/support/numbers.h"

namespace orlax {

COutStream::COutStream() = default;
COutStream::~COutStream() = default;

void COutStream::setStream(std::ostream* stream) {
  stream_ = stream;
  encoder_ = stream == &std::cout ? ConsoleEncoder::forConsole() : nullptr;
  // Drops the collected text and, unlike clear(), its memory.
  std::string().swap(buffer_);
}

void COutStream::endLine() {
  *this << '\n';
  if (stream_) stream_->flush();
}

COutStream& COutStream::operator<<(double value) { return *this << formatDouble(value); }

void COutStream::writeToStream(std::string_view text) {
  if (encoder_) {
    *stream_ << encoder_->convert(text);
  } else {
    *stream_ << text;
  }
}

}  // namespace orlax
