import { useState } from "react";
import { useOrganization } from "../core/organization/OrganizationProvider";
import { useAuth } from "../core/session";
import { PageHeading } from "../core/shell/PageHeading";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "../core/ui/Tabs";
import { AiChat } from "./chat/AiChat";
import { McpTab } from "./mcp/McpTab";

const DESCRIPTIONS = {
  chat: "Chat tentang penjualan, stok, dan perkembangan toko dengan API key Anda.",
  mcp: "Hubungkan toko ke ChatGPT, Claude, atau Cursor dan lanjutkan dari aplikasi AI Anda.",
} as const;

export function AiConnectPage() {
  const { user } = useAuth();
  const { currentOrganization, organizationChangeKey } = useOrganization();
  const [tab, setTab] = useState<keyof typeof DESCRIPTIONS>("chat");
  return (
    <>
      <PageHeading title="Asisten AI" description={DESCRIPTIONS[tab]} />
      <Tabs value={tab} onValueChange={(value) => setTab(value as keyof typeof DESCRIPTIONS)}>
        <TabsList>
          <TabsTrigger value="chat">Chat Toko</TabsTrigger>
          <TabsTrigger value="mcp">MCP</TabsTrigger>
        </TabsList>
        <TabsContent value="chat" forceMount hidden={tab !== "chat"} className="mt-4">
          <AiChat
            // A new user or store starts the chat from scratch, key included.
            key={`${user?.id ?? ""}:${currentOrganization?.id ?? ""}:${organizationChangeKey}`}
            organizationId={currentOrganization?.id ?? null}
            storeName={currentOrganization?.name || "toko Anda"}
          />
        </TabsContent>
        <TabsContent value="mcp" forceMount hidden={tab !== "mcp"} className="mt-4">
          <McpTab
            // Another store starts with none of the previous store's connections, notes or errors.
            key={`${currentOrganization?.id ?? ""}:${organizationChangeKey}`}
            active={tab === "mcp"}
            storeId={currentOrganization?.id ?? null}
            storeName={currentOrganization?.name ?? ""}
          />
        </TabsContent>
      </Tabs>
    </>
  );
}
