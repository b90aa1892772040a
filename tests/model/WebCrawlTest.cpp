// SPDX-License-Identifier: MIT
// Whole crawls: of local files, and of sites played by the scripted server on 127.0.0.1.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "model/LocalNames.h"
#include "model/Web.h"
#include "net/NetworkTransferFactory.h"
#include "platform/QtImagingLibrary.h"
#include "support/ScriptedServer.h"

namespace corvida {
namespace {

using test::Script;
using test::ScriptedServer;
namespace fs = std::filesystem;

class CrawlListener : public WebListener {
public:
    std::string user;
    std::string password;
    int credentialRequests = 0;
    int answersLeft = 1000;
    std::vector<std::string> phases;
    std::vector<int> stepResults;

    void showText(std::string_view text) override { phases.emplace_back(text); }
    void endText(std::string_view text) override { phases.emplace_back(text); }
    bool getCredentials(std::string_view /*url*/, std::string& userOut, std::string& passwordOut) override {
        ++credentialRequests;
        if (user.empty() || answersLeft-- <= 0) {
            return false;
        }
        userOut = user;
        passwordOut = password;
        return true;
    }
};

// Runs a crawl to its end the way the program does, noting every step result.
void crawl(Web& web, CrawlListener& listener) {
    web.start();
    for (int guard = 0; guard < 100000; ++guard) {
        const int result = web.step();
        if (listener.stepResults.empty() || listener.stepResults.back() != result) {
            listener.stepResults.push_back(result);
        }
        if (result == Web::kStepComplete) {
            return;
        }
        if (result != Web::kStepStarted) {
            const int busy = web.busySlotCount();
            ASSERT_TRUE(ScriptedServer::waitUntil([&] { return web.busySlotCount() < busy; }))
                << "a transfer never ended";
        }
    }
    FAIL() << "the crawl did not complete";
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string html(const std::string& title, const std::string& body) {
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

const WebNode& nodeOf(const Web& web, const std::string& url) {
    const WebNode* node = web.findNode(CUrl(url));
    if (node == nullptr) {
        ADD_FAILURE() << "no node for " << url;
        static const WebNode none{CUrl()};
        return none;
    }
    return *node;
}

class WebCrawlTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    NetworkTransferFactory m_transfers{std::chrono::milliseconds(3000)};
    CrawlListener m_listener;

    std::string workingDirectory() const { return m_dir.path().toStdString() + "/work/"; }
    std::string siteDirectory() const { return m_dir.path().toStdString() + "/site/"; }

    std::unique_ptr<Web> makeWeb(const std::string& startUrl, int slotCount, const ProjectOptions& options) {
        auto web = std::make_unique<Web>(workingDirectory(), startUrl, &m_listener, slotCount);
        web->setTransferFactory(&m_transfers);
        web->configure(options);
        return web;
    }
};

TEST_F(WebCrawlTest, LocalFilesLevelsKindsAndOptionBytes) {
    const std::string site = siteDirectory();
    writeFile(site + "index.htm",
              html("Home", "<a href=\"a.htm\">a</a><a href=\"missing.htm\">m</a>"
                           "<img src=\"p.gif\"><a href=\"mailto:x@h\">x</a><a href=\"doc.pdf\">d</a>"));
    writeFile(site + "a.htm", html("A", "<a href=\"sub/b.htm\">b</a><a href=\"index.htm\">home</a>"));
    writeFile(site + "sub/b.htm", html("B", "<a href=\"c.htm\">c</a>"));
    writeFile(site + "sub/c.htm", html("C", ""));
    writeFile(site + "doc.pdf", "%PDF-1.0");
    const QImage picture(64, 16, QImage::Format_RGB32);
    ASSERT_TRUE(picture.save(QString::fromStdString(site + "p.gif"), "PNG")); // any format the name hides

    ProjectOptions options;
    options.maximumLevel = 2;
    options.getDocuments = false; // parsed, but copies are not kept
    auto web = makeWeb("file://" + site + "index.htm", 1, options);
    QtImagingLibrary imaging;
    web->setImagingLibrary(&imaging);
    crawl(*web, m_listener);

    const WebNode& start = nodeOf(*web, "file://" + site + "index.htm");
    EXPECT_EQ(start.level(), 0);
    EXPECT_TRUE(start.hasAllFlags(kFlagStart | kFlagLocalServer | kFlagInStartDirectory | kFlagFetched));
    EXPECT_EQ(start.title(), "Home");
    EXPECT_EQ(nodeOf(*web, "file://" + site + "a.htm").level(), 1);
    const WebNode& b = nodeOf(*web, "file://" + site + "sub/b.htm");
    EXPECT_EQ(b.level(), 2);
    EXPECT_FALSE(b.hasAnyFlag(kFlagFetched)); // documents stop at level 2
    EXPECT_TRUE(b.hasAnyFlag(kFlagTested));
    EXPECT_EQ(web->findNode(CUrl("file://" + site + "sub/c.htm")), nullptr); // b was never parsed
    EXPECT_TRUE(nodeOf(*web, "file://" + site + "missing.htm").isBroken());
    EXPECT_EQ(nodeOf(*web, "file://" + site + "missing.htm").httpStatus(), 404);
    EXPECT_TRUE(nodeOf(*web, "mailto:x@h").hasAnyFlag(kFlagProcessed));
    EXPECT_TRUE(nodeOf(*web, "file://" + site + "doc.pdf").hasAnyFlag(kFlagFetched)); // other media: 210

    const WebNode& p = nodeOf(*web, "file://" + site + "p.gif");
    EXPECT_TRUE(p.hasAllFlags(kFlagFetched | kFlagThumbnail));
    EXPECT_EQ(p.pictureWidth(), 64);
    EXPECT_EQ(p.thumbnailWidth(), 32);
    EXPECT_EQ(p.thumbnailHeight(), 8);
    EXPECT_EQ(p.thumbnailDepth(), 8);
    EXPECT_TRUE(fs::exists(workingDirectory() + LocalNames::thumbnail(p)));
    EXPECT_TRUE(fs::exists(workingDirectory() + LocalNames::workingCopy(p)));      // pictures kept (193)
    EXPECT_FALSE(fs::exists(workingDirectory() + LocalNames::workingCopy(start))); // documents not (2)
    EXPECT_FALSE(start.hasAnyFlag(kFlagDocumentCopy));
    EXPECT_EQ(web->processedCount(), web->nodeCount());
    EXPECT_EQ(web->count(NodeKind::Document), 4u); // c.htm was never met
    EXPECT_EQ(web->count(NodeKind::Picture), 1u);
    EXPECT_EQ(web->count(NodeKind::Mail), 1u);
}

// A small site played by the scripted server; paths map to whole replies.
class ScriptedSite {
public:
    std::map<std::string, std::string> replies; // "GET /a.htm" or "HEAD /a.htm" or "/a.htm" (both)
    std::vector<std::string> requests;

    explicit ScriptedSite(ScriptedServer& server) {
        server.setResponder([this](std::string_view request) {
            const std::string line(request.substr(0, request.find("\r\n")));
            const std::string method = line.substr(0, line.find(' '));
            const std::string target = line.substr(method.size() + 1, line.rfind(' ') - method.size() - 1);
            requests.push_back(std::string(request));
            auto it = replies.find(method + " " + target);
            if (it == replies.end()) {
                it = replies.find(target);
            }
            const std::string reply = it != replies.end() ? it->second : "HTTP/1.0 404 Not Found\r\n\r\n";
            return Script().send(reply).close();
        });
    }

    int count(const std::string& method, const std::string& target) const {
        int n = 0;
        for (const std::string& request : requests) {
            n += request.rfind(method + " " + target + " ", 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

std::string page(const std::string& title, const std::string& body) {
    const std::string content = html(title, body);
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(content.size()) +
           "\r\n\r\n" + content;
}

TEST_F(WebCrawlTest, HttpAnswersReclassifyRedirectAndFail) {
    ScriptedServer server;
    ScriptedSite site(server);
    const std::string home = server.url("/");
    site.replies["/"] = page("Home", "<a href=\"page\">p</a><a href=\"moved.htm\">m</a><a href=\"loop.htm\">l</a>"
                                     "<a href=\"gone.htm\">g</a><a href=\"index.htm\">i</a><a href=\"x.a.b//\">x</a>"
                                     "<a href=\"http://localhost:" +
                                         std::to_string(server.port()) + "/ext.htm\">e</a>");
    site.replies["HEAD /page"] = "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n";
    site.replies["GET /page"] = page("Page", "");
    site.replies["/moved.htm"] = "HTTP/1.0 301 Moved\r\nLocation: /target.htm\r\n\r\n";
    site.replies["/target.htm"] = page("Target", "");
    site.replies["/loop.htm"] = "HTTP/1.0 302 Found\r\nLocation: loop.htm\r\n\r\n";
    site.replies["/index.htm"] = site.replies["/"];

    auto web = makeWeb(home, 2, ProjectOptions());
    crawl(*web, m_listener);

    const WebNode& pageNode = nodeOf(*web, server.url("/page"));
    EXPECT_TRUE(pageNode.hasAnyFlag(kFlagDocument)) << std::hex << pageNode.flags();
    EXPECT_TRUE(pageNode.hasAllFlags(kFlagFetched | kFlagTypeLearnedByTest));
    EXPECT_EQ(pageNode.title(), "Page");
    EXPECT_EQ(site.count("HEAD", "/page"), 1);
    EXPECT_EQ(site.count("GET", "/page"), 1);

    const WebNode& moved = nodeOf(*web, server.url("/moved.htm"));
    EXPECT_EQ(moved.requestUrl(), server.url("/target.htm"));
    EXPECT_TRUE(moved.hasAnyFlag(kFlagFetched));
    EXPECT_EQ(moved.title(), "Target");

    const WebNode& loop = nodeOf(*web, server.url("/loop.htm"));
    EXPECT_EQ(site.count("GET", "/loop.htm"), Web::kMaxRedirects + 1);
    EXPECT_TRUE(loop.isBroken());
    EXPECT_EQ(loop.statusDetail(), "Too many redirects.");

    const WebNode& gone = nodeOf(*web, server.url("/gone.htm"));
    EXPECT_EQ(gone.httpStatus(), 404);
    EXPECT_EQ(gone.statusText(), "Not Found");
    EXPECT_TRUE(gone.isBroken());
    EXPECT_FALSE(fs::exists(workingDirectory() + LocalNames::workingCopy(gone))); // no error page kept

    const WebNode& alias = nodeOf(*web, server.url("/index.htm"));
    EXPECT_TRUE(alias.hasAnyFlag(kFlagStartAlias));
    EXPECT_EQ(alias.title(), "");                // not parsed
    EXPECT_EQ(site.count("GET", "/ext.htm"), 0); // external, not checked
    EXPECT_FALSE(nodeOf(*web, "http://localhost:" + std::to_string(server.port()) + "/ext.htm")
                     .hasAnyFlag(kFlagTested | kFlagTestStarted));

    // The crafted link's copy stayed inside the working directory.
    for (const auto& entry : fs::recursive_directory_iterator(m_dir.path().toStdString())) {
        EXPECT_EQ(entry.path().string().rfind(m_dir.path().toStdString(), 0), 0u);
    }
    EXPECT_EQ(web->processedCount(), web->nodeCount());
}

TEST_F(WebCrawlTest, NotModifiedKeepsTheCopyAndCountsAsFetched) {
    ScriptedServer server;
    ScriptedSite site(server);
    site.replies["/"] = page("Home", "<a href=\"same.htm\">s</a>");
    site.replies["/same.htm"] = "HTTP/1.0 304 Not Modified\r\n\r\n";
    auto web = makeWeb(server.url("/"), 1, ProjectOptions());
    crawl(*web, m_listener);
    const WebNode& same = nodeOf(*web, server.url("/same.htm"));
    EXPECT_TRUE(same.hasAllFlags(kFlagNotModified | kFlagFetched | kFlagProcessed));
    EXPECT_EQ(same.httpStatus(), 304);
    EXPECT_FALSE(same.isBroken());
}

TEST_F(WebCrawlTest, ExternalLinksAreTestedWhenAsked) {
    ScriptedServer server;
    ScriptedSite site(server);
    const std::string external = "http://localhost:" + std::to_string(server.port()) + "/ext.htm";
    site.replies["/"] = page("Home", "<a href=\"" + external + "\">e</a>");
    site.replies["HEAD /ext.htm"] = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n";
    ProjectOptions options;
    options.checkExternal = true;
    auto web = makeWeb(server.url("/"), 1, options);
    crawl(*web, m_listener);
    EXPECT_TRUE(nodeOf(*web, external).hasAnyFlag(kFlagTested));
    EXPECT_EQ(site.count("HEAD", "/ext.htm"), 1);
    EXPECT_EQ(site.count("GET", "/ext.htm"), 0);
}

TEST_F(WebCrawlTest, BasicChallengesAskOncePerRealm) {
    ScriptedServer server;
    std::vector<std::string> targets;
    server.setResponder([&](std::string_view request) {
        const std::string line(request.substr(0, request.find("\r\n")));
        const std::string target = line.substr(4, line.rfind(' ') - 4);
        targets.push_back(target);
        const bool authorized =
            request.find("Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n") != std::string_view::npos;
        if (target == "/") {
            return Script().send(
                page("Home", "<a href=\"s1.htm\">1</a><a href=\"s2.htm\">2</a><a href=\"x/s3.htm\">3</a>"));
        }
        if (target == "/x/s3.htm") {
            return Script().send("HTTP/1.0 401 No\r\nWWW-Authenticate: Basic realm=\"closed\"\r\n\r\n").close();
        }
        if (authorized) {
            return Script().send(page("Secret", "")).close();
        }
        return Script().send("HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"vault\"\r\n\r\n").close();
    });
    m_listener.user = "Aladdin";
    m_listener.password = "open sesame";
    m_listener.answersLeft = 2;

    auto web = makeWeb(server.url("/"), 1, ProjectOptions());
    crawl(*web, m_listener);
    const WebNode& s1 = nodeOf(*web, server.url("/s1.htm"));
    const WebNode& s2 = nodeOf(*web, server.url("/s2.htm"));
    EXPECT_TRUE(s1.hasAnyFlag(kFlagFetched));
    EXPECT_TRUE(s2.hasAnyFlag(kFlagFetched));
    EXPECT_EQ(s1.title(), "Secret");
    EXPECT_EQ(s2.credentials(), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    // "vault" is asked once and cached for s2; "closed" refuses what was given, is asked
    // again, declined, and its node stays final with its 401.
    EXPECT_EQ(m_listener.credentialRequests, 3);
    const WebNode& s3 = nodeOf(*web, server.url("/x/s3.htm"));
    EXPECT_EQ(s3.httpStatus(), 401);
    EXPECT_TRUE(s3.hasAnyFlag(kFlagProcessed));
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "/x/s3.htm"), 2);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "/s2.htm"), 2);
}

TEST_F(WebCrawlTest, DeclinedCredentialsMakeTheNodeFinal) {
    ScriptedServer server;
    ScriptedSite site(server);
    site.replies["/"] = page("Home", "<a href=\"s1.htm\">1</a><a href=\"s2.htm\">2</a>");
    site.replies["/s1.htm"] = "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: basic realm=\"r\"\r\n\r\n";
    site.replies["/s2.htm"] = site.replies["/s1.htm"];
    auto web = makeWeb(server.url("/"), 1, ProjectOptions());
    crawl(*web, m_listener);
    EXPECT_EQ(m_listener.credentialRequests, 1);
    EXPECT_EQ(nodeOf(*web, server.url("/s1.htm")).httpStatus(), 401);
    EXPECT_EQ(site.count("GET", "/s2.htm"), 1);
}

TEST_F(WebCrawlTest, RobotsTxtExcludesPaths) {
    ScriptedServer server;
    ScriptedSite site(server);
    site.replies["/robots.txt"] = "HTTP/1.0 200 OK\r\n\r\nUser-agent: *\r\nDisallow: /private/\r\n";
    site.replies["/"] = page("Home", "<a href=\"private/x.htm\">x</a><a href=\"public.htm\">p</a>");
    site.replies["/public.htm"] = page("Public", "");
    auto web = makeWeb(server.url("/"), 1, ProjectOptions());
    web->setRobotsExclusion(true);
    crawl(*web, m_listener);
    EXPECT_EQ(m_listener.phases, (std::vector<std::string>{"Getting robots.txt file...", "Got robots.txt file"}));
    EXPECT_EQ(nodeOf(*web, server.url("/private/x.htm")).robotsVerdict(), kRobotsExcluded);
    EXPECT_EQ(site.count("GET", "/private/x.htm"), 0);
    EXPECT_EQ(nodeOf(*web, server.url("/public.htm")).robotsVerdict(), kRobotsAllowed);
    EXPECT_TRUE(nodeOf(*web, server.url("/public.htm")).hasAnyFlag(kFlagFetched));
}

TEST_F(WebCrawlTest, MissingRobotsTxtLeavesNoRules) {
    ScriptedServer server;
    ScriptedSite site(server);
    site.replies["/"] = page("Home", "");
    auto web = makeWeb(server.url("/"), 1, ProjectOptions());
    web->setRobotsExclusion(true);
    crawl(*web, m_listener);
    EXPECT_EQ(m_listener.phases.back(), "No robots.txt file for this server");
    EXPECT_EQ(web->startNode()->robotsVerdict(), kRobotsNoRules);
}

TEST_F(WebCrawlTest, StepResultsWithOneAndTwoSlots) {
    ScriptedServer server;
    server.setResponder([&](std::string_view request) {
        if (request.rfind("GET / ", 0) == 0) {
            return Script().pause(std::chrono::milliseconds(100)).send(page("Home", "<a href=\"a.htm\">a</a>")).close();
        }
        return Script().pause(std::chrono::milliseconds(100)).send(page("A", "")).close();
    });
    auto web = makeWeb(server.url("/"), 1, ProjectOptions());
    crawl(*web, m_listener);
    // The start URL has no extension, so a HEAD learns its type before the GET; each
    // request keeps the one slot busy, and the crawl is done when the link is done.
    EXPECT_EQ(m_listener.stepResults, (std::vector<int>{-1, 1, -1, 1, -1, 0}));

    QTemporaryDir other;
    CrawlListener listener;
    Web two(other.path().toStdString() + "/", server.url("/"), &listener, 2);
    two.setTransferFactory(&m_transfers);
    crawl(two, listener);
    EXPECT_EQ(listener.stepResults, (std::vector<int>{-2, 1, -2, 1, -2, 0}));
}

TEST_F(WebCrawlTest, NodesOfEqualLevelStartShortestUrlFirst) {
    ScriptedServer server;
    ScriptedSite site(server);
    site.replies["/"] = page("Home", "<a href=\"bbbb.htm\">1</a><a href=\"ccc.htm\">2</a><a href=\"a.htm\">3</a>");
    site.replies["/a.htm"] = page("A", "<a href=\"z.htm\">z</a>");
    auto web = makeWeb(server.url("/"), 1, ProjectOptions());
    crawl(*web, m_listener);
    std::vector<std::string> order;
    for (const std::string& request : site.requests) {
        order.push_back(request.substr(0, request.find(" HTTP/")));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"HEAD /", "GET /", "GET /a.htm", "GET /ccc.htm", "GET /bbbb.htm",
                                               "GET /z.htm"}));
}

} // namespace
} // namespace corvida
