import { useOrganization } from "./OrganizationProvider";
import { StoreOption } from "./StoreOption";
import { cn } from "../ui/cn";
import { useStoreSwitch } from "./useStoreSwitch";

/** The member's stores as options; choosing one switches the active store, then `onChosen`. */
export function StoreOptionList({
  className,
  onChosen,
}: {
  className?: string;
  onChosen: () => void;
}) {
  const { currentOrganization, organizations } = useOrganization();
  const { choose, switchingId } = useStoreSwitch(onChosen);
  return (
    <ul className={cn("flex flex-col gap-1", className)}>
      {organizations.map((organization) => (
        <li key={organization.id}>
          <StoreOption
            organization={organization}
            active={organization.id === currentOrganization?.id}
            switching={organization.id === switchingId}
            disabled={switchingId !== null}
            onChoose={() => void choose(organization)}
          />
        </li>
      ))}
    </ul>
  );
}
