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
    int credentialRequests = 0;
    int answersLeft = 0; // answers given before the listener declines
    std::vector<std::string> phases;
    std::vector<int> stepResults;

    void showText(std::string_view text) override { phases.emplace_back(text); }
    void endText(std::string_view text) override { phases.emplace_back(text); }
    bool getCredentials(std::string_view /*url*/, std::string& userOut, std::string& passwordOut) override {
        ++credentialRequests;
        userOut = "Aladdin";
        passwordOut = "open sesame";
        return answersLeft-- > 0;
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
    static const WebNode none{CUrl()};
    const WebNode* node = web.findNode(CUrl(url));
    EXPECT_NE(node, nullptr) << "no node for " << url;
    return node != nullptr ? *node : none;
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

    long count(const std::string& method, const std::string& target) const {
        return std::count_if(requests.begin(), requests.end(),
                             [&](const std::string& r) { return r.rfind(method + " " + target + " ", 0) == 0; });
    }
};

std::string page(const std::string& title, const std::string& body) {
    const std::string content = html(title, body);
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(content.size()) +
           "\r\n\r\n" + content;
}

class WebCrawlTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    NetworkTransferFactory m_transfers{std::chrono::milliseconds(3000)};
    CrawlListener m_listener;
    ScriptedServer m_server;
    ScriptedSite m_site{m_server};
    std::unique_ptr<Web> m_web;

    std::string workingDirectory() const { return m_dir.path().toStdString() + "/work/"; }

    // A Web for startUrl (the scripted site's root when empty), kept in m_web.
    Web& makeWeb(const std::string& startUrl = {}, const ProjectOptions& options = {}, int slotCount = 1) {
        m_web = std::make_unique<Web>(workingDirectory(), startUrl.empty() ? m_server.url("/") : startUrl, &m_listener,
                                      slotCount);
        m_web->setTransferFactory(&m_transfers);
        m_web->configure(options);
        return *m_web;
    }
    // The node of a path on the scripted site.
    const WebNode& node(const std::string& path) const { return nodeOf(*m_web, m_server.url(path)); }
    std::string externalUrl(const std::string& path) const {
        return "http://localhost:" + std::to_string(m_server.port()) + path;
    }
};

TEST_F(WebCrawlTest, LocalFilesLevelsKindsAndOptionBytes) {
    const std::string site = m_dir.path().toStdString() + "/site/";
    writeFile(site + "index.htm",
              html("Home", "<a href=\"a.htm\">a</a><a href=\"missing.htm\">m</a><img src=\"p.gif\">"));
    writeFile(site + "a.htm", html("A", "<a href=\"sub/b.htm\">b</a><a href=\"index.htm\">home</a>"));
    writeFile(site + "sub/b.htm", html("B", "<a href=\"c.htm\">c</a>"));
    const QImage picture(64, 16, QImage::Format_RGB32);
    ASSERT_TRUE(picture.save(QString::fromStdString(site + "p.gif"), "PNG")); // any format the name hides

    ProjectOptions options;
    options.maximumLevel = 2;
    options.getDocuments = false; // parsed, but copies are not kept
    QtImagingLibrary imaging;
    makeWeb("file://" + site + "index.htm", options).setImagingLibrary(&imaging);
    crawl(*m_web, m_listener);
    const auto local = [&](const std::string& name) -> const WebNode& {
        return nodeOf(*m_web, "file://" + site + name);
    };

    const WebNode& start = local("index.htm");
    EXPECT_TRUE(start.hasAllFlags(kFlagStart | kFlagLocalServer | kFlagInStartDirectory | kFlagFetched));
    EXPECT_EQ(start.title(), "Home");
    const WebNode& b = local("sub/b.htm");
    EXPECT_EQ(b.level(), 2);
    EXPECT_FALSE(b.hasAnyFlag(kFlagFetched)); // documents stop at level 2
    EXPECT_TRUE(b.hasAnyFlag(kFlagTested));
    EXPECT_EQ(m_web->findNode(CUrl("file://" + site + "sub/c.htm")), nullptr); // b was never parsed
    EXPECT_EQ(local("missing.htm").httpStatus(), 404);

    const WebNode& p = local("p.gif");
    EXPECT_EQ(p.thumbnailWidth(), 32);
    EXPECT_TRUE(fs::exists(workingDirectory() + LocalNames::thumbnail(p)));
    EXPECT_TRUE(fs::exists(workingDirectory() + LocalNames::workingCopy(p)));      // pictures kept (193)
    EXPECT_FALSE(fs::exists(workingDirectory() + LocalNames::workingCopy(start))); // documents not (2)
    EXPECT_EQ(m_web->processedCount(), m_web->nodeCount());
}

TEST_F(WebCrawlTest, HttpAnswersReclassifyRedirectAndFail) {
    m_site.replies["/"] = page("Home", "<a href=\"page\">p</a><a href=\"moved.htm\">m</a><a href=\"loop.htm\">l</a>"
                                       "<a href=\"gone.htm\">g</a><a href=\"same.htm\">s</a><a href=\"" +
                                           externalUrl("/ext.htm") + "\">e</a>");
    m_site.replies["HEAD /page"] = "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n";
    m_site.replies["GET /page"] = page("Page", "");
    m_site.replies["/moved.htm"] = "HTTP/1.0 301 Moved\r\nLocation: /target.htm\r\n\r\n";
    m_site.replies["/target.htm"] = page("Target", "");
    m_site.replies["/loop.htm"] = "HTTP/1.0 302 Found\r\nLocation: loop.htm\r\n\r\n";
    m_site.replies["/same.htm"] = "HTTP/1.0 304 Not Modified\r\n\r\n";
    m_site.replies["HEAD /ext.htm"] = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n";
    ProjectOptions options;
    options.checkExternal = true;
    crawl(makeWeb({}, options, 2), m_listener);

    const WebNode& pageNode = node("/page");
    EXPECT_TRUE(pageNode.hasAllFlags(kFlagDocument | kFlagFetched | kFlagTypeLearnedByTest))
        << std::hex << pageNode.flags();
    EXPECT_EQ(m_site.count("GET", "/page"), 1);

    EXPECT_EQ(node("/moved.htm").requestUrl(), m_server.url("/target.htm"));
    EXPECT_EQ(node("/moved.htm").title(), "Target");

    EXPECT_EQ(m_site.count("GET", "/loop.htm"), Web::kMaxRedirects + 1);
    EXPECT_TRUE(node("/loop.htm").isBroken());
    EXPECT_EQ(node("/loop.htm").statusDetail(), "Too many redirects.");

    const WebNode& gone = node("/gone.htm");
    EXPECT_EQ(gone.statusText(), "Not Found");
    EXPECT_TRUE(gone.isBroken());
    EXPECT_FALSE(fs::exists(workingDirectory() + LocalNames::workingCopy(gone))); // no error page kept

    // "Not modified" keeps the earlier copy and counts as fetched.
    EXPECT_TRUE(node("/same.htm").hasAllFlags(kFlagNotModified | kFlagFetched | kFlagProcessed));

    // An external link is tested when asked, never fetched.
    EXPECT_TRUE(nodeOf(*m_web, externalUrl("/ext.htm")).hasAnyFlag(kFlagTested));
    EXPECT_EQ(m_site.count("HEAD", "/ext.htm"), 1);
    EXPECT_EQ(m_site.count("GET", "/ext.htm"), 0);
    EXPECT_EQ(m_web->processedCount(), m_web->nodeCount());
}

TEST_F(WebCrawlTest, BasicChallengesAskOncePerRealmAndDeclinedRealmsStayFinal) {
    std::vector<std::string> targets;
    m_server.setResponder([&](std::string_view request) {
        const std::string line(request.substr(0, request.find("\r\n")));
        const std::string target = line.substr(4, line.rfind(' ') - 4);
        targets.push_back(target);
        const bool authorized =
            request.find("Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n") != std::string_view::npos;
        if (target == "/") {
            return Script().send(page("Home", "<a href=\"s1.htm\">1</a><a href=\"s2.htm\">2</a>"
                                              "<a href=\"x/s3.htm\">3</a><a href=\"x/s4.htm\">4</a>"));
        }
        if (target.rfind("/x/", 0) == 0) {
            return Script().send("HTTP/1.0 401 No\r\nWWW-Authenticate: Basic realm=\"closed\"\r\n\r\n").close();
        }
        if (authorized) {
            return Script().send(page("Secret", "")).close();
        }
        return Script().send("HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: basic realm=\"vault\"\r\n\r\n").close();
    });
    m_listener.answersLeft = 2;
    crawl(makeWeb(), m_listener);

    EXPECT_EQ(node("/s1.htm").title(), "Secret");
    EXPECT_TRUE(node("/s2.htm").hasAnyFlag(kFlagFetched));
    EXPECT_EQ(node("/s2.htm").credentials(), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    // "vault" is asked once and cached for s2; "closed" refuses what was given, is asked
    // again and declined: s3 stays final with its 401, and s4 of the same realm is not
    // asked about at all.
    EXPECT_EQ(m_listener.credentialRequests, 3);
    EXPECT_EQ(node("/x/s3.htm").httpStatus(), 401);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "/x/s3.htm"), 2);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "/x/s4.htm"), 1);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "/s2.htm"), 2);
}

TEST_F(WebCrawlTest, StepResultsWithOneAndTwoSlots) {
    m_server.setResponder([&](std::string_view request) {
        if (request.rfind("GET / ", 0) == 0) {
            return Script().pause(std::chrono::milliseconds(100)).send(page("Home", "<a href=\"a.htm\">a</a>")).close();
        }
        return Script().pause(std::chrono::milliseconds(100)).send(page("A", "")).close();
    });
    // The start URL has no extension, so a HEAD learns its type before the GET; each request
    // runs alone, and the crawl is done when the link is done. One slot is then busy; of two,
    // one is free with nothing to start.
    for (const int slotCount : {1, 2}) {
        m_listener.stepResults.clear();
        crawl(makeWeb({}, {}, slotCount), m_listener);
        const int wait = slotCount == 1 ? Web::kStepNoFreeSlot : Web::kStepWaiting;
        EXPECT_EQ(m_listener.stepResults, (std::vector<int>{wait, 1, wait, 1, wait, 0})) << slotCount << " slots";
    }
}

// robots.txt comes first; then the lowest level, and within it the shortest URL.
TEST_F(WebCrawlTest, RobotsTxtFirstThenNodesOfEqualLevelShortestUrlFirst) {
    m_site.replies["/robots.txt"] = "HTTP/1.0 200 OK\r\n\r\nUser-agent: *\r\nDisallow: /private/\r\n";
    m_site.replies["/"] = page("Home", "<a href=\"bbbb.htm\">1</a><a href=\"ccc.htm\">2</a><a href=\"a.htm\">3</a>"
                                       "<a href=\"private/x.htm\">x</a>");
    m_site.replies["/a.htm"] = page("A", "<a href=\"z.htm\">z</a>");
    makeWeb().setRobotsExclusion(true);
    crawl(*m_web, m_listener);
    EXPECT_EQ(m_listener.phases, (std::vector<std::string>{"Getting robots.txt file...", "Got robots.txt file"}));
    EXPECT_EQ(node("/private/x.htm").robotsVerdict(), kRobotsExcluded);
    std::vector<std::string> order;
    for (const std::string& request : m_site.requests) {
        order.push_back(request.substr(0, request.find(" HTTP/")));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"GET /robots.txt", "HEAD /", "GET /", "GET /a.htm", "GET /ccc.htm",
                                               "GET /bbbb.htm", "GET /z.htm"}));

    m_site.replies.erase("/robots.txt");
    makeWeb().setRobotsExclusion(true);
    crawl(*m_web, m_listener);
    EXPECT_EQ(m_listener.phases.back(), "No robots.txt file for this server");
    EXPECT_EQ(m_web->startNode()->robotsVerdict(), kRobotsNoRules);
}

} // namespace
} // namespace corvida
