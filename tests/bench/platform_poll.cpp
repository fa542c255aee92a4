// Per-frame cost of the platform services: the poll with nothing under way (every frame of a still
// table pays it) and with one HTTPS request waiting on a server that does not answer.
#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/assets/ResourceLoader.h"
#include "engine/core/Clock.h"
#include "engine/iap/DesktopStore.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/platform/Platform.h"

namespace {

void BM_PlatformPollIdle(benchmark::State& state) {
    engine::ManualClock clock;
    engine::ScopedClock scoped(clock);
    engine::ResourceLoader resources(TABLORA_ASSET_DIR);
    engine::ResourceLoader::SetCurrent(&resources);
    engine::Platform platform;
    platform.SetPurchaseService(std::make_unique<engine::DesktopStore>());
    platform.SetHttpClient(std::make_unique<engine::CurlHttpClient>());
    for (int i = 0; i < 60; ++i) // past the product list
        platform.Poll();
    for (auto _ : state)
        platform.Poll();
    engine::ResourceLoader::SetCurrent(nullptr);
}
BENCHMARK(BM_PlatformPollIdle);

void BM_CurlPollOneRequestWaiting(benchmark::State& state) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(s, 4);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    engine::CurlHttpClient client;
    engine::HttpFormRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/sm";
    request.fields = {{"from", "a@b.cd"}, {"msg", "hello"}};
    request.timeoutSeconds = 600;
    client.PostForm(request, nullptr);
    client.Poll(); // connects (and loads the CA store) once
    for (auto _ : state)
        client.Poll();
    ::close(s);
}
BENCHMARK(BM_CurlPollOneRequestWaiting);

} // namespace
