import { useAuth } from "../core/session";
import { useOrganization, useRole } from "../core/organization/OrganizationProvider";
import { PageHeading } from "../core/shell/PageHeading";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "../core/ui/Tabs";
import { visibleSettingsTabs } from "./settingsTabs";

export function PengaturanPage() {
  const role = useRole();
  const { user } = useAuth();
  const { currentOrganization } = useOrganization();
  const tabs = visibleSettingsTabs(role);
  // A panel's working state belongs to one user in one store; switching either starts the
  // whole frame afresh.
  const owner = `${user?.id ?? ""}:${currentOrganization?.id ?? ""}`;
  const first = tabs[0];

  return (
    <>
      <PageHeading
        title="Pengaturan"
        description="Kelola pengaturan aplikasi dan preferensi Anda"
      />
      {first ? (
        <Tabs key={`${owner}:${first.id}`} defaultValue={first.id}>
          <TabsList aria-label="Pengaturan">
            {tabs.map((tab) => (
              <TabsTrigger key={tab.id} value={tab.id}>
                {tab.label}
              </TabsTrigger>
            ))}
          </TabsList>
          {tabs.map(({ id, Panel }) => (
            <TabsContent key={id} value={id}>
              <Panel />
            </TabsContent>
          ))}
        </Tabs>
      ) : null}
    </>
  );
}
