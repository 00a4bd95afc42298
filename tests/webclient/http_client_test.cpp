/*
 * Drives the C interface of the HTTP client against a local test server. Each call of the callback
 * is stored as one chunk, so the tests see both the text and how it was divided. When a request
 * fails, the reason arrives through the same callback as the body would.
 */
#include "orlax/http_client.h"

#include <gmock/gmock.h>

#include <thread>
#include <vector>

#include "tests/harness/http_server.h"

namespace orlax {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

using Client = std::unique_ptr<CWebClient, decltype(&httpClient_free)>;
using Chunks = std::vector<std::string>;

Client newClient(const char* agent = nullptr) {
  // The deleter is a plain function, and the pointer is null when the client is refused.
  return {httpClient_new(0, nullptr, agent, nullptr), httpClient_free};
}

void collect(const char* data, int length, void* chunks) {
  // The length is what bounds the data, so no closing NUL is relied on.
  static_cast<Chunks*>(chunks)->emplace_back(data, length);
}

struct HttpClient : testing::Test {
  Chunks get(const Client& client, const std::string& path, int expectedStatus) {
    const std::string url = server.url(path);
    const CHttpRequest request{url.c_str(), {}};
    Chunks chunks;
    EXPECT_EQ(httpClient_get(client.get(), &request, collect, &chunks), expectedStatus) << path;
    return chunks;
  }

  // Declared before the server, which is built from it and so is also destroyed first.
  test::ScratchDirectory files;
  test::HttpServer server{files};
};

TEST_F(HttpClient, GivesTheCallbackTheBodyOrTheReason) {
  files.write("doc", std::string(2050, 'x'));
  const Client client = newClient();
  // 2050 bytes arrive as 1024, 1024 and 2.
  EXPECT_THAT(get(client, "/chunked/doc", 200), ElementsAre(SizeIs(1024), SizeIs(1024), "xx"));
  EXPECT_THAT(get(client, "/echo", 200), ElementsAre(HasSubstr("User-Agent: Mozilla/4.0\n")));
  EXPECT_THAT(get(client, "/none?a=b", 404), ElementsAre("error 404 for URI=/none?a=b"));
  // The message repeats the URI, so a path this long gets it cut to 1023 characters.
  EXPECT_THAT(get(client, "/" + std::string(2000, 'n'), 404), ElementsAre(SizeIs(1023)));
  // Part of the body may come before the reason, so only the last chunk is compared.
  EXPECT_EQ(get(client, "/cut/doc", 0).back(), "Transferred a partial file");
}

TEST_F(HttpClient, RefusesWhatIsMissingOrUnsafe) {
  const CHttpRequest request{"http://127.0.0.1:1/", {}};
  Chunks chunks;
  EXPECT_EQ(httpClient_get(nullptr, &request, collect, &chunks), 0);
  EXPECT_EQ(httpClient_get(newClient().get(), nullptr, collect, &chunks), 0);
  EXPECT_EQ(httpClient_get(newClient().get(), &request, nullptr, &chunks), 0);
  EXPECT_THAT(chunks, SizeIs(0));
  // A line break in the agent would start another header, so no client is made.
  EXPECT_EQ(newClient("agent\r\nX: y"), nullptr);
  httpClient_free(nullptr);
}

TEST_F(HttpClient, ClientsOnManyThreadsShareTheCookies) {
  const auto cookie = [](int thread, int round) {
    return "t" + std::to_string(thread) + "=" + std::to_string(round);
  };
  std::vector<std::jthread> threads;
  for (int thread = 0; thread < 4; ++thread) {
    // The number is copied because the loop changes it while the threads run.
    threads.emplace_back([&, thread] {
      for (int round = 0; round < 25; ++round) {
        get(newClient(), "/cookie?" + cookie(thread, round), 200);
        // A fresh client sends the cookie that another one received. Other threads' cookies may be
        // in the same header, hence the search for a part.
        EXPECT_THAT(get(newClient(), "/echo", 200), ElementsAre(HasSubstr(cookie(thread, round))));
      }
    });
  }
}

}  // namespace
}  // namespace orlax
